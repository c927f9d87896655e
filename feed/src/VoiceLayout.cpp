/*
 * Lays out a voice clip player followed by a stretch; prependText can put a plain-text label
 * before the player. Every widget it creates has the host widget as its parent.
 */
#include "details/VoiceLayout.h"

#include "KXVoice.h"
#include "VQLabel.h"

VoiceLayout::VoiceLayout(const QString& url, int seconds, QWidget* host)
    : m_host(host)
    , m_voice(new KXVoice(host))
{
    m_voice->setUrl(url, seconds);
    setSpacing(10);
    addWidget(m_voice);
    addStretch();
}

VoiceLayout::~VoiceLayout()
{
    delete m_prefix;
    delete m_voice;
}

void VoiceLayout::prependText(const QString& text)
{
    if (!m_prefix) {
        m_prefix = new VQLabel(QStringLiteral("TaskInfoWdt_Desc"), m_host);
        m_prefix->setTextFormat(Qt::PlainText);
        insertWidget(0, m_prefix);
    }
    // Repeated calls put new text in front of the old: "A" and then "B" gives "BA".
    m_prefix->setText(text + m_prefix->text());
}
