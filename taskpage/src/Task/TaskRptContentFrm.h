#pragma once

#include "KXFrame.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class FlowLayout;
class KXVoice;
class QHBoxLayout;
class QVBoxLayout;
class ServerTextLabel;

// The body of a report entry: its text or its voice message, then its
// attachments as thumbnails and file tiles.
class TaskRptContentFrm : public KXFrame
{
    Q_OBJECT
public:
    // Separates an attachment's key from its name in an attachment entry.
    static const QString kEntrySeparator;

    explicit TaskRptContentFrm(QWidget* parent);

    void setText(const QString& text);
    // url is the voice message's key; an empty one removes the voice.
    void setVoice(const QString& url, int seconds);
    // Entries "<key>-_-<name>"; the tiles shown before are replaced.
    void setAttachments(const QStringList& entries);
    // Lays out what was set; nothing when there is nothing to show.
    void finishLayout();

    ServerTextLabel* textLabel() const { return m_textLabel; }
    KXVoice* voice() const { return m_voice; }
    const QList<QWidget*>& tiles() const { return m_tiles; }

public slots:
    // Runs the large picture of the key in pathVar over the host dialog,
    // which is dimmed meanwhile.
    void onViewPicture(QVariant pathVar);

private:
    QWidget* makePictureTile(const QString& key);
    QWidget* makeFileTile(const QString& key, const QString& name);

    QVBoxLayout* m_column = nullptr;
    QHBoxLayout* m_row = nullptr;
    FlowLayout* m_flow = nullptr;
    ServerTextLabel* m_textLabel = nullptr;
    KXVoice* m_voice = nullptr;
    QList<QWidget*> m_tiles;
};
