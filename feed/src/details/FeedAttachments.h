#pragma once

#include <QString>
#include <QVariant>

class QHBoxLayout;
class QObject;
class QWidget;

// The attachment tiles of the feed's task and report entries, read-only: a
// picture as its thumbnail (a click on it opens the large picture through the
// receiver's onViewPicture(QVariant) slot), any other file as its file tile,
// which does not open the file.
namespace FeedAttachments {

// Whether the attachment named name is a voice clip.
bool isVoice(const QString& name);
// A 100 × 100 thumbnail of the picture under key, kept in the feed's folder.
QWidget* thumbnail(const QString& key, QWidget* parent, QObject* receiver);
// A file tile of the file under key, named name, with a 100 × 100 picture.
QWidget* fileTile(const QString& key, const QString& name, QWidget* parent);
// A row with no margin and 20 pixels between tiles.
QHBoxLayout* row();
// Runs the large-picture viewer of key, kept in the feed's folder, over
// parent. The entry that asked may be gone when it returns.
void viewPicture(const QString& key, QWidget* parent);

} // namespace FeedAttachments
