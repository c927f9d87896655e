#include "details/RequestAddress.h"

#include <QUrl>

namespace RequestAddress {

// Plain concatenation: numbered place markers would also rewrite a "%1" or
// "%2" that belongs to a percent-encoded base address.
QString withQuery(const QString& url, const QString& parameterText)
{
    const QLatin1Char separator(url.contains(QLatin1Char('?')) ? '&' : '?');
    return url + separator + parameterText;
}

QString withPath(const QString& url, const QStringList& elements)
{
    QStringList encoded;
    encoded.reserve(elements.size());
    for (const QString& element : elements)
        encoded << QString::fromLatin1(QUrl::toPercentEncoding(element));
    QString address = url;
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return address + encoded.join(QLatin1Char('/'));
}

} // namespace RequestAddress
