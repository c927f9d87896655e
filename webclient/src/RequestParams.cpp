#include "RequestParams.h"

#include <QUrl>

namespace {

// Everything but the unreserved characters is percent-encoded from UTF-8, so
// that a value can hold any of the form's delimiters.
QString encoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

RequestParams::RequestParams() = default;

RequestParams::~RequestParams() = default;

void RequestParams::put(const QString& key, const QVariant& value)
{
    m_entries.append(encoded(key) + QLatin1Char('=') + encoded(value.toString()));
}

QString RequestParams::toString() const
{
    return m_entries.join(QLatin1Char('&'));
}
