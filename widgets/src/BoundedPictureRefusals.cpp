/*
 * Remembers, per file, display size and aspect mode, the BoundedPicture outcomes that were neither
 * decoded nor failed, so a later request can get them back without reading the file again. stamp
 * reads a file's identity and times through stat. recall and remember both reject an invalid
 * stamp, and recall returns an entry only while its stored stamp equals the one passed in. All
 * entries live in one process-wide table guarded by its mutex, and remember drops the oldest keys
 * once more than kRememberedRefusals are held.
 */
#include "details/RefusedPictures.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <deque>

#include <sys/stat.h>

namespace {

struct Refusal
{
    RefusedPictures::FileStamp stamp;
    BoundedPicture picture;
};

// order holds each key of byKey exactly once, so its size equals the table's and evicting from its
// front removes the entries inserted first.
struct Refusals
{
    QMutex lock;
    QHash<QString, Refusal> byKey;
    std::deque<QString> order; // the keys of byKey, oldest first
};

Q_GLOBAL_STATIC(Refusals, refusals)

QString refusalKey(const QString& path, const QSize& shown, Qt::AspectRatioMode mode)
{
    // Size and mode lead the path, so one file shown at two sizes has two entries: /a.png at 64x48
    // with Qt::KeepAspectRatio gives "64x48/1:/a.png".
    return QStringLiteral("%1x%2/%3:").arg(shown.width()).arg(shown.height()).arg(int(mode)) + path;
}

} // namespace

namespace RefusedPictures {

bool FileStamp::operator==(const FileStamp& other) const
{
    return valid == other.valid && device == other.device && inode == other.inode && size == other.size
           && modifiedNs == other.modifiedNs && changedNs == other.changedNs;
}

FileStamp stamp(const QString& path)
{
    FileStamp stamp;
    struct stat status = {};
    // A failed stat, or anything but a regular file, leaves the stamp invalid, and both recall and
    // remember then do nothing.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return stamp;
    stamp.valid = true;
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
    stamp.size = qint64(status.st_size);
    // Seconds and nanoseconds fold into one count: 5 s and 250 ns give 5000000250.
    stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.changedNs = qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    return stamp;
}

std::optional<BoundedPicture> recall(const QString& path, const FileStamp& stamp, const QSize& shown,
                                     Qt::AspectRatioMode mode)
{
    if (!stamp.valid)
        return std::nullopt;
    Refusals* all = refusals();
    QMutexLocker locked(&all->lock);
    const auto found = all->byKey.constFind(refusalKey(path, shown, mode));
    if (found == all->byKey.constEnd() || found->stamp != stamp)
        return std::nullopt; // none, or another file now
    return found->picture;
}

void remember(const QString& path, const FileStamp& stamp, const QSize& shown, Qt::AspectRatioMode mode,
              const BoundedPicture& picture)
{
    if (!stamp.valid || picture.isDecoded() || picture.outcome == BoundedPicture::Failed)
        return;
    Refusals* all = refusals();
    QMutexLocker locked(&all->lock);
    const QString key = refusalKey(path, shown, mode);
    // A key remembered again keeps its old place in order, so replacing an entry does not make it
    // younger for eviction.
    if (!all->byKey.contains(key))
        all->order.push_back(key);
    all->byKey.insert(key, Refusal{stamp, picture});
    // Runs after the insert, so at most one key leaves per call when the table was already full.
    while (all->order.size() > size_t(kRememberedRefusals)) {
        all->byKey.remove(all->order.front());
        all->order.pop_front();
    }
}

} // namespace RefusedPictures
