#pragma once

#include "DVNHttpGlobal.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// The ordered parameters of one HTTP request (a key may occur more than once).
// Keys and values are percent-encoded (UTF-8, form encoding), so any text,
// "&", "=" and "%" included, reaches the server unchanged.
class DVNHTTP_EXPORT RequestParams
{
public:
    RequestParams();
    ~RequestParams();

    RequestParams(const RequestParams&) = delete;
    RequestParams& operator=(const RequestParams&) = delete;

    // Appends key=value with the value's text form (an integer as digits, a
    // boolean as "true" or "false").
    void put(const QString& key, const QVariant& value);
    // The entries joined with "&", in the order they were put; empty for none.
    QString toString() const;

private:
    QStringList m_entries;
};
