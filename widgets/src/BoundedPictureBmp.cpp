#include "details/BmpDemand.h"

#include <QtEndian>

#include <limits>

namespace {

constexpr int kOs2HeaderBytes = 12;
constexpr int kWindowsHeaderBytes = 40;
constexpr int kHeaderWithAlphaBytes = 56;
constexpr quint32 kBitFields = 3;

struct BmpHeader
{
    QSize size;
    int bitsPerPixel = 0;
    bool mayHaveAlpha = false;
};

BmpHeader readBmpHeader(const QByteArray& start)
{
    BmpHeader header;
    if (start.size() < 18 || !start.startsWith("BM"))
        return header;
    const auto* bytes = reinterpret_cast<const uchar*>(start.constData());
    const quint32 infoBytes = qFromLittleEndian<quint32>(bytes + 14);
    qint64 width = 0;
    qint64 height = 0;
    if (infoBytes == kOs2HeaderBytes && start.size() >= 14 + kOs2HeaderBytes) {
        width = qFromLittleEndian<quint16>(bytes + 18);
        height = qFromLittleEndian<quint16>(bytes + 20);
        header.bitsPerPixel = qFromLittleEndian<quint16>(bytes + 24);
    } else if (infoBytes >= kWindowsHeaderBytes && start.size() >= 14 + kWindowsHeaderBytes) {
        width = qFromLittleEndian<qint32>(bytes + 18);
        height = qFromLittleEndian<qint32>(bytes + 22); // below zero: from the top down
        header.bitsPerPixel = qFromLittleEndian<quint16>(bytes + 28);
        const quint32 compression = qFromLittleEndian<quint32>(bytes + 30);
        header.mayHaveAlpha = header.bitsPerPixel >= 16
                              && (compression == kBitFields || infoBytes >= kHeaderWithAlphaBytes);
    } else {
        return header;
    }
    height = qAbs(height);
    if (width > 0 && height > 0 && height <= std::numeric_limits<int>::max())
        header.size = QSize(int(width), int(height));
    return header;
}

} // namespace

PictureDemand bmpDemand(const QByteArray& start)
{
    const BmpHeader header = readBmpHeader(start);
    return {header.size, [header](const QSize& decoded) {
                using namespace PictureArithmetic;
                const int bytes = header.bitsPerPixel <= 8 ? 1 : 4;
                const int converted = bytes < 4 || header.mayHaveAlpha ? 4 : 0;
                const qint64 held = wholeThenScaled(header.size, bytes, converted, 4, decoded);
                return PictureCost{held, total({pixels(header.size), held})};
            }};
}
