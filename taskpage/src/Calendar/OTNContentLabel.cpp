/*
 * The note body: setDescType() either shows the label's text cut to one line or, for a voice
 * description, hands that text to a KXVoice widget built on first need and clears the label's own
 * text.
 */
#include "Calendar/OTNContentLabel.h"

#include "Calendar/details/Repolish.h"

#include "IDVNTask.h"
#include "KXVoice.h"

#include <QHBoxLayout>

namespace {
int contentDotsWidth = -1;
}

OTNContentLabel::OTNContentLabel(QWidget* parent)
    : ElidedLineLabel(parent, contentDotsWidth, Tip::None)
{
    setObjectName(QStringLiteral("OTNContentLabel"));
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
    // Any type but voice hides the voice widget and sets the current text again so it is cut anew.
    if (type != IDVNPrjTask::kVoiceDescription) {
        if (m_voice)
            m_voice->hide();
        setFullText(text());
        return;
    }
    // Built only once: the layout is installed on the label itself, and a later voice description
    // reuses the same widget.
    if (!m_voice) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(15, 0, 15, 0);
        m_voice = new KXVoice(this);
        row->addWidget(m_voice);
        row->addStretch();
    }
    m_voice->setUrl(text(), seconds);
    setFullText(QString());
    m_voice->show();
}
