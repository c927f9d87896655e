#include "objectstore/StoreXml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace {

struct DocumentFree
{
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using Document = std::unique_ptr<xmlDoc, DocumentFree>;

// Parses without entity substitution or network access.
Document parse(const QByteArray& body)
{
    if (body.isEmpty())
        return nullptr;
    return Document(xmlReadMemory(body.constData(), body.size(), "reply.xml", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

xmlNode* rootNamed(xmlDoc* document, const char* name)
{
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
    for (xmlNode* node = parent->children; node; node = node->next) {
        if (isElement(node, name))
            return node;
    }
    return nullptr;
}

QByteArray textOf(xmlNode* node)
{
    if (!node)
        return QByteArray();
    xmlChar* content = xmlNodeGetContent(node);
    const QByteArray text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text.trimmed();
}

QByteArray childText(xmlNode* parent, const char* name)
{
    return textOf(child(parent, name));
}

} // namespace

namespace StoreXml {

bool readUploadId(const QByteArray& body, QByteArray& uploadId)
{
    const Document document = parse(body);
    xmlNode* root = rootNamed(document.get(), "InitiateMultipartUploadResult");
    if (!root)
        return false;
    uploadId = childText(root, "UploadId");
    return !uploadId.isEmpty();
}

bool readPartListing(const QByteArray& body, PartListingPage& page)
{
    const Document document = parse(body);
    xmlNode* root = rootNamed(document.get(), "ListPartsResult");
    if (!root)
        return false;
    page = PartListingPage();
    for (xmlNode* node = root->children; node; node = node->next) {
        if (!isElement(node, "Part"))
            continue;
        bool ok = false;
        UploadedPart part;
        part.number = childText(node, "PartNumber").toInt(&ok);
        part.etag = childText(node, "ETag");
        if (!ok)
            return false;
        page.parts.append(part);
    }
    page.truncated = childText(root, "IsTruncated").toLower() == "true";
    page.nextMarker = childText(root, "NextPartNumberMarker").toInt();
    return true;
}

bool readError(const QByteArray& body, StoreError& error)
{
    const Document document = parse(body);
    xmlNode* root = rootNamed(document.get(), "Error");
    if (!root)
        return false;
    error.code = childText(root, "Code");
    error.message = childText(root, "Message");
    return true;
}

QByteArray completeBody(const QList<UploadedPart>& parts)
{
    Document document(xmlNewDoc(BAD_CAST "1.0"));
    xmlNode* root = xmlNewNode(nullptr, BAD_CAST "CompleteMultipartUpload");
    xmlDocSetRootElement(document.get(), root);
    for (const UploadedPart& part : parts) {
        xmlNode* entry = xmlNewChild(root, nullptr, BAD_CAST "Part", nullptr);
        xmlNewTextChild(entry, nullptr, BAD_CAST "PartNumber", BAD_CAST QByteArray::number(part.number).constData());
        xmlNewTextChild(entry, nullptr, BAD_CAST "ETag", BAD_CAST part.etag.constData());
    }
    xmlChar* text = nullptr;
    int length = 0;
    xmlDocDumpMemoryEnc(document.get(), &text, &length, "UTF-8");
    const QByteArray body(reinterpret_cast<const char*>(text), length);
    xmlFree(text);
    return body;
}

} // namespace StoreXml
