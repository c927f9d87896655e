#include "PropertyConfig.h"

#include "ProgramFolder.h"
#include "details/OptionListText.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QVector>

namespace {

using Entries = std::list<std::pair<QVariant, QString>>;

QString listPath(const QString& name)
{
    return QStringLiteral("%1/resources/combox/%2").arg(ProgramFolder::path(), name);
}

// The file's entries in file order; none when it cannot be read.
void readEntries(const QString& name, Entries& entries)
{
    QFile file(listPath(name));
    if (file.open(QIODevice::ReadOnly))
        readOptionList(file.readAll(), entries);
}

} // namespace

// A piece without a colon (an empty object, the piece after a trailing comma)
// carries no entry and is skipped.
void readOptionList(QByteArray text, Entries& entries)
{
    const int nul = text.indexOf('\0');
    if (nul >= 0)
        text.truncate(nul);

    static const QRegularExpression layout(QStringLiteral("{| |\r|\n|}|\t"));
    const QString plain = QString::fromUtf8(text).remove(layout);
    const QChar quote(QLatin1Char('"'));
    for (const QString& piece : plain.split(QLatin1Char(','))) {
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

// The table answers in constant time whatever the list's length: a value is
// an integer or a string, each kind in its own hash, pointing at the text of
// the first entry with that value.
struct PropertyConfig::Record {
    QString name;
    QVector<QString> texts;
    QHash<int, int> byNumber;
    QHash<QString, int> byString;

    // An entry whose value is listed already is dropped: the first one counts.
    void add(const QVariant& value, const QString& text)
    {
        const int index = texts.size();
        const bool isNumber = value.userType() == QMetaType::Int;
        if (isNumber ? byNumber.contains(value.toInt()) : byString.contains(value.toString()))
            return;
        if (isNumber)
            byNumber.insert(value.toInt(), index);
        else
            byString.insert(value.toString(), index);
        texts.append(text);
    }

    // The entry of the same kind and value; else the first entry equal to it
    // as variants compare (values read back from settings files come as text,
    // "2" for 2), which converts the value to the entry's kind.
    const QString* find(const QVariant& value) const
    {
        if (!value.isValid())
            return nullptr;
        const QString* same = nullptr;
        if (value.userType() == QMetaType::Int)
            same = textAt(byNumber.value(value.toInt(), -1));
        else if (value.userType() == QMetaType::QString)
            same = textAt(byString.value(value.toString(), -1));
        if (same)
            return same;
        int first = -1;
        QVariant number = value;
        if (value.userType() != QMetaType::Int && number.convert(QMetaType::Int))
            first = byNumber.value(number.toInt(), -1);
        QVariant string = value;
        if (value.userType() != QMetaType::QString && string.convert(QMetaType::QString)) {
            const int index = byString.value(string.toString(), -1);
            if (index >= 0 && (first < 0 || index < first))
                first = index;
        }
        return textAt(first);
    }

    const QString* textAt(int index) const { return index >= 0 ? &texts.at(index) : nullptr; }
};

PropertyConfig::PropertyConfig(const QString& name)
    : d(std::make_shared<Record>())
{
    d->name = name;
    Entries entries;
    readEntries(name, entries);
    for (const auto& entry : entries)
        d->add(entry.first, entry.second);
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
