#include "Calendar/OTNContentLabel.h"

#include "Calendar/details/Repolish.h"

#include "ElideText.h"
#include "KXVoice.h"

#include <QHBoxLayout>

namespace {
const int kVoiceDescription = 3;
}

OTNContentLabel::OTNContentLabel(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("OTNContentLabel"));
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
}

void OTNContentLabel::setStatus(int status)
{
    setTaskStateProperty(this, status);
    if (m_voice)
        m_voice->setTaskState(status);
}

void OTNContentLabel::setDescType(int type, int seconds)
{
    if (type != kVoiceDescription) {
        if (m_voice)
            m_voice->hide();
        m_fullText = text();
        showElided();
        return;
    }
    if (!m_voice) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(15, 0, 15, 0);
        m_voice = new KXVoice(this);
        row->addWidget(m_voice);
        row->addStretch();
    }
    m_voice->setUrl(text(), seconds);
    m_fullText.clear();
    clear();
    m_voice->show();
}

void OTNContentLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    showElided();
}

void OTNContentLabel::showElided()
{
    static int dotsWidth = -1;
    setText(elideText(m_fullText, this, width(), 1, dotsWidth));
}
