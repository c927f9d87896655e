/*
 * Maps file-name suffixes to icon resources in one resource folder, held in a single static table.
 * The constructor fills a hash with each suffix and its "_Shape" outline key. icon() and
 * iconPath() both go through find(), which uses the text after the last dot. An unknown suffix
 * falls back to a generic picture.
 */
#include "FileTypeIconTable.h"

namespace {

fileTypeIconTable::Entry makeEntry(const QString& picture)
{
    // Without OQTUTILS_BUILD an entry holds a loaded QIcon and its path; with it, only the path.
    const QString path = QStringLiteral(":/icon/Resources/images/") + picture;
#ifndef OQTUTILS_BUILD
    return {QIcon(path), path};
#else
    return {path};
#endif
}

} // namespace

fileTypeIconTable& fileTypeIconTable::instance()
{
    static fileTypeIconTable table;
    return table;
}

fileTypeIconTable::fileTypeIconTable()
{
    // key -> picture; every key also has its "_Shape" outline form.
    static const struct {
        const char* key;
        const char* picture;
    } rows[] = {
        {"bmp", "bmp"},   {"rtf", "doc"},   {"doc", "doc"},   {"docx", "doc"}, {"xls", "xls"},
        {"xlsx", "xls"},  {"dwg", "dwg"},   {"gif", "gif"},   {"jpg", "jpg"},  {"JPG", "jpg"},
        {"jpeg", "jpg"},  {"JPEG", "jpg"},  {"pdf", "pdf"},   {"PNG", "png"},  {"png", "png"},
        {"rar", "rar"},   {"txt", "txt"},   {"zip", "zip"},   {"file", "file"},
    };
    for (const auto& row : rows) {
        const QString key = QString::fromLatin1(row.key);
        const QString picture = QString::fromLatin1(row.picture);
        // "docx" maps to doc.png and "docx_Shape" to doc_Shape.png. Several keys can share one
        // picture.
        m_entries.insert(key, makeEntry(picture + QStringLiteral(".png")));
        m_entries.insert(key + QStringLiteral("_Shape"), makeEntry(picture + QStringLiteral("_Shape.png")));
    }
}

#ifndef OQTUTILS_BUILD
QIcon fileTypeIconTable::icon(const QString& fileName) const
{
    return find(fileName).icon;
}
#endif

QString fileTypeIconTable::iconPath(const QString& fileName) const
{
    return find(fileName).path;
}

const fileTypeIconTable::Entry& fileTypeIconTable::find(const QString& fileName) const
{
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // With no dot the whole name is the key, so "png" or "file_Shape" are looked up directly.
    // Lookup is case-sensitive: "a.b.JPG" gives "JPG", which has its own row, but "Jpg" falls
    // back.
    const QString suffix = dot < 0 ? fileName : fileName.mid(dot + 1);
    const auto hit = m_entries.constFind(suffix);
    if (hit != m_entries.constEnd())
        return hit.value();

    // An unknown suffix containing "Shap" gets the outline fallback; for example "xyz_Shape" gets
    // file_Shape.png, while "xyz" gets file.png.
    if (suffix.contains(QLatin1String("Shap"))) {
        static const Entry shapeFallback = makeEntry(QStringLiteral("file_Shape.png"));
        return shapeFallback;
    }
    static const Entry fallback = makeEntry(QStringLiteral("file.png"));
    return fallback;
}
