#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

namespace fake {

// The fake store's objects and open uploads in a folder, so that a store
// started again on the same folder holds them still:
//   objects/<SHA-1 of the key, hex>        the object's bytes
//   objects/<SHA-1 of the key, hex>.key    its key
//   uploads/<upload id>/key                the open upload's key
//   uploads/<upload id>/<part number>      a stored part's bytes
// Each file is written whole or not at all. Not thread-safe: the store calls
// it under its own lock.
class StoreFolder
{
public:
    struct Upload
    {
        QByteArray key;
        QMap<int, QByteArray> parts;
    };

    explicit StoreFolder(const QString& path);

    // Makes the folder; false when it cannot be made or read.
    bool load(QMap<QByteArray, QByteArray>& objects, QMap<QByteArray, Upload>& uploads) const;

    bool writeObject(const QByteArray& key, const QByteArray& content) const;
    bool writeUpload(const QByteArray& uploadId, const QByteArray& key) const;
    bool writePart(const QByteArray& uploadId, int partNumber, const QByteArray& data) const;
    void removePart(const QByteArray& uploadId, int partNumber) const;
    void removeUpload(const QByteArray& uploadId) const;

private:
    QString objectFile(const QByteArray& key) const;
    QString uploadFolder(const QByteArray& uploadId) const;

    QString m_path;
};

} // namespace fake
