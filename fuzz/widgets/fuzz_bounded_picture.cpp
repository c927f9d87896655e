// A picture from outside the program as a server or a file may hold it: the
// one reader of such pictures decodes nothing beyond its limits and nothing
// larger than it was asked for, whatever the bytes. The fuzzer's memory limit
// stands for the bound: a picture whose reader allocates more than a picture
// within the limits needs is a fault, as is any decode that outruns it.
#include "BoundedPicture.h"
#include "FuzzInput.h"

#include <QBuffer>

namespace {

bool withinLimits(const QSize& size)
{
    return size.width() <= kBoundedPictureMaxSide && size.height() <= kBoundedPictureMaxSide
           && qint64(size.width()) * size.height() <= kBoundedPictureMaxPixels;
}

void decodeAndCheck(const QByteArray& bytes, const QSize& shown, Qt::AspectRatioMode mode)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const BoundedPicture picture = decodeBoundedPicture(&buffer, shown, mode);
    switch (picture.outcome) {
    case BoundedPicture::Decoded: {
        FUZZ_CHECK(!picture.image.isNull());
        FUZZ_CHECK(withinLimits(picture.fullSize));
        const QSize asked = boundedPictureScale(picture.fullSize, shown, mode);
        FUZZ_CHECK(picture.image.width() <= asked.width() && picture.image.height() <= asked.height());
        break;
    }
    case BoundedPicture::TooLarge:
        FUZZ_CHECK(picture.image.isNull());
        FUZZ_CHECK(!withinLimits(picture.fullSize));
        break;
    case BoundedPicture::TooManyScans:
        FUZZ_CHECK(picture.image.isNull());
        FUZZ_CHECK(withinLimits(picture.fullSize));
        break;
    case BoundedPicture::NoPicture:
        FUZZ_CHECK(picture.image.isNull());
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInput::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QByteArray bytes = FuzzInput::bytes(data, size);
    // As an avatar is shown, and whole, as the largest showing needs it.
    decodeAndCheck(bytes, QSize(70, 70), Qt::KeepAspectRatioByExpanding);
    decodeAndCheck(bytes, QSize(), Qt::KeepAspectRatio);
    return 0;
}
