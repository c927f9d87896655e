#pragma once

#include "KXUIUtilityGlobal.h"

#include <QIcon>
#include <QMap>
#include <QString>

// The icon of a file chosen by its suffix. A key is a suffix ("docx") or a
// suffix followed by "_Shape" ("docx_Shape"), the larger outline picture that
// picture labels show in place of a file's content. The pictures themselves are
// compiled into the libraries that show file tiles, not into this one.
class KXUI_EXPORT fileTypeIconTable
{
public:
    struct Entry {
#ifndef OQTUTILS_BUILD
        QIcon icon;
#endif
        QString path;
    };

    static fileTypeIconTable& instance();

#ifndef OQTUTILS_BUILD
    QIcon icon(const QString& fileName) const;
#endif
    QString iconPath(const QString& fileName) const;
    // Suffix after the last dot (the whole name without one), matched with case;
    // unknown suffixes fall back to "file", or "file_Shape" for outline names.
    const Entry& find(const QString& fileName) const;

    fileTypeIconTable(const fileTypeIconTable&) = delete;
    fileTypeIconTable& operator=(const fileTypeIconTable&) = delete;

private:
    fileTypeIconTable();

    QMap<QString, Entry> m_entries;
};
