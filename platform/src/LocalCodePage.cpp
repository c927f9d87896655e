#include "LocalCodePage.h"

#include <QString>
#include <QTextCodec>

namespace {

constexpr int kUtf8Mib = 106;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Whether Qt's UTF-8 decoding keeps every byte: each sequence complete, none
// overlong, no surrogate, nothing above U+10FFFF, and no byte order mark at
// the start (QString::fromUtf8 drops it).
bool decodesWhole(const std::string& text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return false;
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80;  // the second byte's range
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;  // overlong below
            else if (lead == 0xED)
                high = 0x9F;  // surrogates above
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;  // beyond U+10FFFF above
        } else {
            return false;
        }
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (size_t k = 2; k < length; ++k) {
            if (!isContinuation(bytes[i + k]))
                return false;
        }
        i += length;
    }
    return true;
}

} // namespace

bool isInLocalCodePage(const std::string& text)
{
    return QTextCodec::codecForLocale()->mibEnum() == kUtf8Mib && decodesWhole(text);
}

QByteArray toLocalCodePage(const std::string& text)
{
    if (isInLocalCodePage(text))
        return QByteArray(text.data(), int(text.size()));
    return QTextCodec::codecForLocale()->fromUnicode(QString::fromStdString(text));
}
