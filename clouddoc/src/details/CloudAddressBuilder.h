#pragma once

#include "CloudDocServiceGlobal.h"

#include <QString>

// Download addresses of objects, pictures and avatars. The first builder of
// the process reads the content address ("cdn" of the server configuration)
// once; the avatar address is that followed by "head". Later builders read
// nothing.
class CLOUDDOC_TEST_EXPORT CloudAddressBuilder
{
public:
    CloudAddressBuilder();

    // "<bucket address>/<key>": the object straight from the bucket.
    static QString objectAddress(const QString& bucketAddress, const QString& key);
    // The picture under key on the content host in a size (0 "sm", 1 "md",
    // 2 "lg", otherwise unstyled), with a fresh query so no cache answers it.
    QString thumbnailAddress(const QString& key, int size) const;
    // The avatar named nameHash + ".png" on the content host, styled as above.
    QString avatarAddress(const QString& nameHash, int size) const;

    QString contentAddress() const;
    QString avatarBase() const;

    // "<base>/<name>[@!<style>]?<uuid>"
    static QString styledAddress(const QString& base, const QString& name, int size);
};
