#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class ThumbnailLabel;

// Labels that show the same local file share its download. The download
// client writes a file through one data file beside it, so two downloads of
// one file at once spoil each other (and one given up removes what the other
// writes). The first label asks for the file; the others wait for it and try
// again when that download has ended or was given up, by which time the file
// is there or nobody else is fetching it. User-interface thread only.
namespace SharedThumbnails {

// Whether label may download path now; when another label is at it, label
// waits for that download instead.
bool claim(const QString& path, ThumbnailLabel* label);
// label's download of path has ended or was given up: the labels that
// waited for it.
QList<QPointer<ThumbnailLabel>> release(const QString& path, const ThumbnailLabel* label);
// label goes away and waits for nothing any more.
void forget(const ThumbnailLabel* label);

} // namespace SharedThumbnails
