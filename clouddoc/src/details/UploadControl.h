#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <mutex>

// What the caller's thread and an upload thread share: the pause and cancel
// flags (read by the upload after each part; the cancel flag also ends the
// request in flight), the upload id once the store has given it, the resume
// groups the id was kept under, and how the upload ended.
class UploadControl
{
public:
    std::atomic<bool> pauseRequested{false};
    std::atomic<bool> cancelRequested{false};

    // The id of the multipart upload of the object key (UTF-8); both are
    // kept anew under the groups that keepUploadId() used.
    void publishUploadId(const QString& uploadId, const QByteArray& key);
    QString uploadId() const;

    // Keeps the current id and its key (empty before the store has given an
    // id) under group, unless the upload has already ended at the store.
    void keepUploadId(const QString& group);
    // The upload is complete or aborted: forgets the id under group and under
    // every group keepUploadId() used, and keeps no id from now on.
    void forgetUploadId(const QString& group);
    // The store no longer knows the id the upload was resumed with: forgets it
    // under group and every group it was kept under, where the next published
    // id is kept instead.
    void dropUnknownUploadId(const QString& group);

    // Called by the upload thread once the sink's finished() has returned.
    // open: the multipart upload stays open at the store under key (paused,
    // or failed with an upload begun or kept); group is the resume group the
    // upload was started with.
    void markFinished(bool open, const QByteArray& key, const QString& group);
    void waitUntilFinished();
    // Gives up an upload that ended open at the store: true once, with its
    // key and id, which is then forgotten under every group it was kept under.
    bool takeOpenUpload(QByteArray& key, QByteArray& uploadId);

private:
    void forgetLocked(const QString& group);

    mutable std::mutex m_lock;
    std::condition_variable m_finishedChanged;
    QString m_uploadId;
    QByteArray m_keyOfId;
    QStringList m_keptUnder;
    bool m_ended = false;
    bool m_finished = false;
    bool m_open = false;
    QByteArray m_key;
    QString m_group;
};
