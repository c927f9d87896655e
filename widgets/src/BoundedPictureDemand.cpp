#include "details/PictureDemand.h"

#include <limits>

namespace PictureArithmetic {

qint64 product(qint64 a, qint64 b)
{
    qint64 result = 0;
    if (a < 0 || b < 0 || __builtin_mul_overflow(a, b, &result))
        return std::numeric_limits<qint64>::max();
    return result;
}

qint64 total(std::initializer_list<qint64> parts)
{
    qint64 sum = 0;
    for (const qint64 part : parts) {
        if (part < 0 || __builtin_add_overflow(sum, part, &sum))
            return std::numeric_limits<qint64>::max();
    }
    return sum;
}

qint64 pixels(const QSize& size)
{
    return product(qMax(size.width(), 0), qMax(size.height(), 0));
}

qint64 pictureBytes(const QSize& size, qint64 bytesPerPixel)
{
    return product(pixels(size), bytesPerPixel);
}

qint64 wholeThenScaled(const QSize& full, int wholeBytes, int convertedBytes, int resultBytes, const QSize& decoded)
{
    const qint64 whole = pictureBytes(full, wholeBytes);
    if (decoded == full)
        return whole;
    return total({whole, pictureBytes(full, convertedBytes), pictureBytes(decoded, resultBytes)});
}

} // namespace PictureArithmetic
