#pragma once

#include "KXUIUtilityGlobal.h"

#include <QString>
#include <QVariant>

#include <list>
#include <memory>
#include <utility>

// One option list of a drop-down field: the file "resources/combox/<name>" of
// the program folder, a flat object of display texts and values written like
// {"Plan":1, "Check":2, "Other":"x"}. Braces, spaces, tabs and line breaks are
// dropped wherever they stand (texts lose their spaces too); a value is a
// decimal integer, or a string when quoted. A missing file is an empty list.
// Copies share one read of the file.
class KXUI_EXPORT PropertyConfig
{
public:
    explicit PropertyConfig(const QString& name);
    ~PropertyConfig();
    PropertyConfig(const PropertyConfig& other);
    PropertyConfig& operator=(const PropertyConfig& other);

    QString name() const;

    // The text of value; else the text of defaultValue; else empty. When a
    // value is listed twice the first entry counts.
    QString getByValue(const QVariant& value, const QVariant& defaultValue) const;

    // Reads the file again and appends every entry (value, text) in file order,
    // duplicates included.
    void rawData(std::list<std::pair<QVariant, QString>>& entries) const;

private:
    struct Record;
    std::shared_ptr<Record> d;
};
