#include "PropertyConfig.h"

#include "ProgramFolder.h"

#include <QFile>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>

namespace {

using Entries = std::list<std::pair<QVariant, QString>>;

QString listPath(const QString& name)
{
    return QStringLiteral("%1/resources/combox/%2").arg(ProgramFolder::path(), name);
}

// The file's entries in file order. A piece without a colon (an empty object,
// the piece after a trailing comma) carries no entry and is skipped.
void readEntries(const QString& name, Entries& entries)
{
    QFile file(listPath(name));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);

    static const QRegularExpression layout(QStringLiteral("{| |\r|\n|}|\t"));
    const QString text = QString::fromUtf8(bytes).remove(layout);
    const QChar quote(QLatin1Char('"'));
    for (const QString& piece : text.split(QLatin1Char(','))) {
        const QStringList parts = piece.split(QLatin1Char(':'));
        if (parts.size() < 2)
            continue;
        const QString display = QString(parts[0]).remove(quote);
        const QString& raw = parts[1];
        const QVariant value = raw.contains(quote) ? QVariant(QString(raw).remove(quote))
                                                   : QVariant(raw.toInt(nullptr, 10));
        entries.emplace_back(value, display);
    }
}

// Same type and equal.
bool sameValue(const QVariant& a, const QVariant& b)
{
    return a.userType() == b.userType() && a == b;
}

} // namespace

struct PropertyConfig::Record {
    QString name;
    // One text per value, the first entry of a value winning.
    QVector<std::pair<QVariant, QString>> table;

    const QString* find(const QVariant& value) const
    {
        if (!value.isValid())
            return nullptr;
        for (const auto& entry : table)
            if (sameValue(entry.first, value))
                return &entry.second;
        // Values read back from settings files come as text ("2" for 2).
        for (const auto& entry : table)
            if (entry.first == value)
                return &entry.second;
        return nullptr;
    }
};

PropertyConfig::PropertyConfig(const QString& name)
    : d(std::make_shared<Record>())
{
    d->name = name;
    Entries entries;
    readEntries(name, entries);
    for (auto& entry : entries) {
        const bool known = std::any_of(d->table.cbegin(), d->table.cend(),
                                       [&](const auto& kept) { return sameValue(kept.first, entry.first); });
        if (!known)
            d->table.append(std::move(entry));
    }
}

PropertyConfig::~PropertyConfig() = default;
PropertyConfig::PropertyConfig(const PropertyConfig& other) = default;
PropertyConfig& PropertyConfig::operator=(const PropertyConfig& other) = default;

QString PropertyConfig::name() const
{
    return d->name;
}

QString PropertyConfig::getByValue(const QVariant& value, const QVariant& defaultValue) const
{
    if (const QString* text = d->find(value))
        return *text;
    if (const QString* text = d->find(defaultValue))
        return *text;
    return QString();
}

void PropertyConfig::rawData(std::list<std::pair<QVariant, QString>>& entries) const
{
    readEntries(d->name, entries);
}
