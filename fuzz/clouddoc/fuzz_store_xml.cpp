// The object store's answers as they come off the wire: every reader takes any
// body, and what a part listing gives goes back into a completion body that
// lists the same parts.
#include "FuzzInput.h"
#include "objectstore/StoreXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace {

int partsListedIn(const QByteArray& body)
{
    xmlDoc* document = xmlReadMemory(body.constData(), body.size(), "complete.xml", nullptr,
                                         XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!document)
        return -1;
    int count = 0;
    for (xmlNode* node = xmlDocGetRootElement(document)->children; node; node = node->next)
        count += node->type == XML_ELEMENT_NODE ? 1 : 0;
    xmlFreeDoc(document);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QByteArray body = FuzzInput::bytes(data, size);

    QByteArray uploadId;
    if (StoreXml::readUploadId(body, uploadId))
        FUZZ_CHECK(!uploadId.isEmpty());

    StoreError error;
    StoreXml::readError(body, error);

    PartListingPage page;
    if (StoreXml::readPartListing(body, page))
        FUZZ_CHECK(partsListedIn(StoreXml::completeBody(page.parts)) == page.parts.size());
    return 0;
}
