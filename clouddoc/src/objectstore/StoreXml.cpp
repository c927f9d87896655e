/*
 * Parses the object store's multipart answers with libxml2 and builds the body that completes an
 * upload. Every reader goes through parse(), which yields a document only for well-formed bytes
 * with no document type declaration. The reader then checks the root element's name and reads
 * child texts through textOf(), which caps their length. Each reader fills a local value and
 * copies it to the caller's output only after every check has passed, so a false return leaves the
 * output as it was. completeBody() goes the other way: it builds a tree and serialises it as
 * UTF-8.
 */
#include "objectstore/StoreXml.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>

#include <memory>

namespace {

struct DocumentFree
{
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using Document = std::unique_ptr<xmlDoc, DocumentFree>;

struct ContextFree
{
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
using Context = std::unique_ptr<xmlParserCtxt, ContextFree>;

// The store never declares a document type. A declaration could define
// entities whose every use is a copy of their text (a few hundred KiB of
// answer can stand for gigabytes), so the parser stops at the declaration
// itself, before any entity is defined.
void refuseDocumentType(void* parserContext, const xmlChar*, const xmlChar*, const xmlChar*)
{
    auto* context = static_cast<xmlParserCtxt*>(parserContext);
    // parse() resets _private to null before parsing, so any non-null value afterwards means this
    // handler ran; the context's own address serves only as a non-null mark.
    context->_private = context; // marks the refusal
    xmlStopParser(context);
}

// A well-formed document without a document type declaration; never touches
// the network.
Document parse(const QByteArray& body)
{
    // An empty body is refused before any parser context is made for it.
    if (body.isEmpty())
        return nullptr;
    Context context(xmlCreateMemoryParserCtxt(body.constData(), body.size()));
    // The SAX table must exist, because its internal-subset handler is replaced below.
    if (!context || !context->sax)
        return nullptr;
    // NONET keeps external resources off the network; NOERROR and NOWARNING keep libxml2 from
    // reporting problems found in an answer that comes from the network.
    xmlCtxtUseOptions(context.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    context->sax->internalSubset = refuseDocumentType;
    context->_private = nullptr;
    xmlParseDocument(context.get());
    // The document is moved out of the context into the Document handle, and myDoc is cleared so
    // that the context no longer refers to it.
    Document document(context->myDoc);
    context->myDoc = nullptr;
    // A stopped parse, a document that is not well formed, or one that still has an internal or
    // external subset all give null, even when a tree was built.
    const bool refused = context->_private != nullptr || !context->wellFormed;
    if (refused || !document || document->intSubset || document->extSubset)
        return nullptr;
    return document;
}

xmlNode* rootNamed(xmlDoc* document, const char* name)
{
    // A null document from a refused parse falls through to a null root, so each reader needs only
    // one check.
    xmlNode* root = document ? xmlDocGetRootElement(document) : nullptr;
    if (!root || xmlStrcmp(root->name, BAD_CAST name) != 0)
        return nullptr;
    return root;
}

bool isElement(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

xmlNode* child(xmlNode* parent, const char* name)
{
    // Only the first matching child counts; later elements of the same name are ignored.
    for (xmlNode* node = parent->children; node; node = node->next) {
        if (isElement(node, name))
            return node;
    }
    return nullptr;
}

// The element's own text (its text and CDATA children), trimmed; empty for a
// missing element. False when it is longer than any value the store sends.
bool textOf(const xmlNode* node, QByteArray& text)
{
    text.clear();
    if (!node)
        return true;
    // Comments, processing instructions and nested elements are skipped, so <a>x<b>y</b>z</a>
    // gives xz.
    for (const xmlNode* part = node->children; part; part = part->next) {
        if (part->type != XML_TEXT_NODE && part->type != XML_CDATA_SECTION_NODE)
            continue;
        const auto* content = reinterpret_cast<const char*>(part->content);
        const size_t length = content ? qstrlen(content) : 0;
        // The check runs before each append, on the running total: with 4000 bytes read, a 97-byte
        // part makes 4097 and fails, while text of exactly kMaxTextBytes passes.
        if (text.size() + length > size_t(StoreXml::kMaxTextBytes))
            return false;
        text.append(content, int(length));
    }
    // Trimming comes after the length check, so surrounding whitespace counts against the limit.
    text = text.trimmed();
    return true;
}

bool childText(xmlNode* parent, const char* name, QByteArray& text)
{
    return textOf(child(parent, name), text);
}

} // namespace

namespace StoreXml {

bool readUploadId(const QByteArray& body, QByteArray& uploadId)
{
    const Document document = parse(body);
    xmlNode* root = rootNamed(document.get(), "InitiateMultipartUploadResult");
    QByteArray text;
    // An UploadId that is missing or only whitespace trims to empty and is refused.
    if (!root || !childText(root, "UploadId", text) || text.isEmpty())
        return false;
    uploadId = text;
    return true;
}

bool readPartListing(const QByteArray& body, PartListingPage& page)
{
    const Document document = parse(body);
    xmlNode* root = rootNamed(document.get(), "ListPartsResult");
    if (!root)
        return false;
    PartListingPage read;
    QByteArray number;
    for (xmlNode* node = root->children; node; node = node->next) {
        if (!isElement(node, "Part"))
            continue;
        bool ok = false;
        UploadedPart part;
        if (!childText(node, "PartNumber", number) || !childText(node, "ETag", part.etag))
            return false;
        // A missing ETag reads as empty and is kept, but a missing or non-numeric PartNumber fails
        // toInt and rejects the whole page.
        part.number = number.toInt(&ok);
        if (!ok)
            return false;
        read.parts.append(part);
    }
    QByteArray truncated, nextMarker;
    // Both elements may be absent. A missing IsTruncated then means not truncated, and a missing
    // marker reads as 0, because toInt of empty text gives 0; only overlong text fails here.
    if (!childText(root, "IsTruncated", truncated) || !childText(root, "NextPartNumberMarker", nextMarker))
        return false;
    // The comparison ignores case, so True and TRUE also count; any other value means not
    // truncated.
    read.truncated = truncated.toLower() == "true";
    read.nextMarker = nextMarker.toInt();
    page = read;
    return true;
}

bool readError(const QByteArray& body, StoreError& error)
{
    const Document document = parse(body);
    xmlNode* root = rootNamed(document.get(), "Error");
    StoreError read;
    // A missing Code or Message reads as empty, so an <Error> root alone is enough.
    if (!root || !childText(root, "Code", read.code) || !childText(root, "Message", read.message))
        return false;
    error = read;
    return true;
}

QByteArray completeBody(const QList<UploadedPart>& parts)
{
    // The Document handle frees the tree, and every node added to it, when the function returns.
    Document document(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode* root = xmlNewNode(nullptr, BAD_CAST "CompleteMultipartUpload");
    xmlDocSetRootElement(document.get(), root);
    for (const UploadedPart& part : parts) {
        xmlNode* entry = xmlNewChild(root, nullptr, BAD_CAST "Part", nullptr);
        // xmlNewTextChild escapes characters reserved in XML, such as & and <, in the number and
        // the ETag.
        xmlNewTextChild(entry, nullptr, BAD_CAST "PartNumber", BAD_CAST QByteArray::number(part.number).constData());
        xmlNewTextChild(entry, nullptr, BAD_CAST "ETag", BAD_CAST part.etag.constData());
    }
    xmlChar* text = nullptr;
    int length = 0;
    // The dump starts with an XML declaration naming UTF-8. libxml2 allocates the buffer, so it is
    // copied into a QByteArray and released with xmlFree.
    xmlDocDumpMemoryEnc(document.get(), &text, &length, "UTF-8");
    const QByteArray body(reinterpret_cast<const char*>(text), length);
    xmlFree(text);
    return body;
}

} // namespace StoreXml
