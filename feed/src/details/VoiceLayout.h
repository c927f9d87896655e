#pragma once

#include <QHBoxLayout>
#include <QString>

class KXVoice;
class VQLabel;

// A voice message in an entry: the player, optionally after a text.
class VoiceLayout : public QHBoxLayout
{
    Q_OBJECT
public:
    // host holds the widgets of the line.
    VoiceLayout(const QString& url, int seconds, QWidget* host);
    ~VoiceLayout() override;

    // Puts text in front of what the line's leading label says (the label is
    // made on first use).
    void prependText(const QString& text);
    KXVoice* voice() const { return m_voice; }

private:
    QWidget* m_host;
    VQLabel* m_prefix = nullptr;
    KXVoice* m_voice;
};
