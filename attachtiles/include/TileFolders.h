#pragma once

#include "KXAttachTilesGlobal.h"

#include <QString>

// Where tiles and the feed keep what they download. Everything lies in the
// user's private folder below the temporary location (which other users of
// the machine share), laid out as:
//   <root>/<key>                thumbnails of attachment tiles
//   <root>/Kexon/<key>          the feed's thumbnails, large pictures
//   <root>/Kexon/file/<key>/<name>  files opened from a tile, one folder per
//                                   object, so that two attachments of one
//                                   name never stand for each other
// A key from the server becomes a path only through localPathForKey().
namespace TileFolders {

// The user's private folder; empty when it cannot be had safely, and then
// nothing is downloaded.
KXATTACHTILES_EXPORT QString root();
// "<root>/Kexon", made when it does not exist; empty without a root.
KXATTACHTILES_EXPORT QString feedFolder();
// "<root>/Kexon/file"; empty without a root.
KXATTACHTILES_EXPORT QString openedFileFolder();
// "<root>/Kexon/file/<key>/<name>", the copy of the object at key opened under
// its name (one plain file name); empty when key is not safe or there is no
// root.
KXATTACHTILES_EXPORT QString openedFilePath(const QString& key, const QString& name);

// Whether part may be one element of a key: not empty, "." or "..", without
// "\" and control characters ("/" separates the elements).
KXATTACHTILES_EXPORT bool isSafeKeyPart(const QString& part);
// folder + "/" + key when folder is not empty and every element of key
// between "/" is safe; otherwise empty (nothing is to be written or read).
KXATTACHTILES_EXPORT QString localPathForKey(const QString& folder, const QString& key);

} // namespace TileFolders
