#pragma once

#include "CloudDocServiceGlobal.h"

#include <QString>
#include <QtGlobal>

// Names of stored objects and of local copies (fileObjectKey() is public).

// The part of a file name that ends its object key: from the last "." on, the
// whole name when it has no ".".
CLOUDDOC_TEST_EXPORT QString objectKeyTail(const QString& fileName);
// True when key has the shape fileObjectKey() gives: "file/", 32 lower-case
// hexadecimal digits, then a tail that could end a file name (at most 255
// UTF-8 bytes, no "/" nor control character, and its own objectKeyTail()).
// Keys read back from a file are checked with it before a request names them.
CLOUDDOC_TEST_EXPORT bool isFileObjectKey(const QString& key);

// "head/" + upper-case MD5 of the user id's UTF-8 followed by salt + "." + the
// local file's complete suffix (all after the first "." of its name).
CLOUDDOC_TEST_EXPORT QString avatarObjectKey(const QString& userId, const QString& localPath, const QString& salt);
// The upper-case hash of avatarObjectKey(): the avatar's name on the content host.
CLOUDDOC_TEST_EXPORT QString avatarNameHash(const QString& userId, const QString& salt);

// "<program folder>/UserData/header/<userId>.png"; empty when the user id
// cannot name a file by itself (empty, "." or "..", separators, NUL): it comes
// from the server and must not lead anywhere else.
CLOUDDOC_TEST_EXPORT QString avatarCachePath(const QString& userId);
