#pragma once

#include <QString>

// Where the object store is and the account the uploads sign with: the group
// "ObjectStore" of the program's settings file (config/settings.ini, readable
// by its owner only). Read afresh by each upload and download; never logged.
//
//   Scheme           "http" (default) or "https"
//   Endpoint         host name of the store, without scheme
//   Port             80 by default
//   Bucket           the bucket's name
//   AccessKeyId      the account's key id
//   AccessKeySecret  the account's secret, the key of every request signature
//   AvatarSalt       appended to the user id before hashing avatar names
//   BucketAddress    where objects are read back; by default
//                    "<scheme>://<bucket>.<endpoint>" (plus ":<port>" when the
//                    port is not the scheme's own)
struct ObjectStoreSettings
{
    QString scheme = QStringLiteral("http");
    QString endpoint;
    int port = 80;
    QString bucket;
    QString accessKeyId;
    QString accessKeySecret;
    QString avatarSalt;
    QString bucketAddress;

    static ObjectStoreSettings load();

    // Everything an upload needs is set, and the scheme is one the uploads speak.
    bool canUpload() const;
    // "<scheme>://<endpoint>:<port>": where the uploads are sent.
    QString serviceAddress() const;
};
