#pragma once

#include "CloudDocServiceGlobal.h"

#include <QByteArray>
#include <QList>

// The XML bodies of the object store's multipart requests and answers, built
// and read with libxml2. The readers are pure functions of the answer's bytes
// (any bytes: they come from the network). They return false, and set
// nothing, for a body that is no such document, for one with a document type
// declaration (the store sends none; it could define entities) and for one
// with a value longer than kMaxTextBytes. They never touch the network.

struct UploadedPart
{
    int number = 0;
    QByteArray etag; // as the store lists it, quotes included
};

struct PartListingPage
{
    QList<UploadedPart> parts;   // in listing order
    bool truncated = false;
    int nextMarker = 0;          // where the next page starts, when truncated
};

struct StoreError
{
    QByteArray code;
    QByteArray message;
};

namespace StoreXml {

// The longest value read from an answer (an upload id, an ETag, a number, an
// error code or message), in bytes.
constexpr int kMaxTextBytes = 4096;

CLOUDDOC_TEST_EXPORT bool readUploadId(const QByteArray& body, QByteArray& uploadId);
CLOUDDOC_TEST_EXPORT bool readPartListing(const QByteArray& body, PartListingPage& page);
// An <Error> document; false (and nothing set) for any other body.
CLOUDDOC_TEST_EXPORT bool readError(const QByteArray& body, StoreError& error);
// <CompleteMultipartUpload> with one <Part> per entry, in the order given.
CLOUDDOC_TEST_EXPORT QByteArray completeBody(const QList<UploadedPart>& parts);

} // namespace StoreXml
