/*
 * Keeps, per local path, the label whose download runs and the labels waiting on it; claim,
 * release and forget keep this table in step.
 */
#include "details/SharedThumbnails.h"

#include "ThumbnailLabel.h"

#include <QHash>

namespace SharedThumbnails {

namespace {

struct Download
{
    const ThumbnailLabel* owner = nullptr;
    QList<QPointer<ThumbnailLabel>> waiting;
};

QHash<QString, Download>& downloads()
{
    static QHash<QString, Download> running;
    return running;
}

} // namespace

bool claim(const QString& path, ThumbnailLabel* label)
{
    // operator[] makes an empty entry on first use, so the first caller becomes owner; an owner
    // claiming again stays owner.
    Download& download = downloads()[path];
    if (!download.owner || download.owner == label) {
        download.owner = label;
        return true;
    }
    if (!download.waiting.contains(label))
        download.waiting << label;
    return false;
}

QList<QPointer<ThumbnailLabel>> release(const QString& path, const ThumbnailLabel* label)
{
    auto found = downloads().find(path);
    if (found == downloads().end() || found->owner != label)
        return {};
    // Copied before erase, as the list goes with the entry; the path is then free for the next
    // claim.
    const QList<QPointer<ThumbnailLabel>> waiting = found->waiting;
    downloads().erase(found);
    return waiting;
}

void forget(const ThumbnailLabel* label)
{
    for (Download& download : downloads())
        download.waiting.removeAll(const_cast<ThumbnailLabel*>(label));
}

} // namespace SharedThumbnails
