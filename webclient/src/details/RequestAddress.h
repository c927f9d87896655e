#pragma once

#include <QString>
#include <QStringList>

// How the client turns a base address and its parameters into a request address.
namespace RequestAddress {

// url, "?" (or "&" when url already has a query) and the parameter text; the
// separator is there even for an empty parameter text.
QString withQuery(const QString& url, const QString& parameterText);
// url, "/" unless it ends with one, then the elements percent-encoded and
// joined with "/".
QString withPath(const QString& url, const QStringList& elements);

} // namespace RequestAddress
