// A picture from outside the program as a server or a file may hold it: the
// one reader of such pictures decodes nothing its budget does not allow and
// nothing larger than it was asked for, whatever the bytes. The fuzzer's
// memory limit stands for the budget: a decode that holds more than its budget
// allows (text and profiles a file declares, a picture read whole, a frame
// beyond its screen) is a fault, as is any decode that outruns the time
// limit.
#include "BoundedPicture.h"
#include "FuzzInput.h"

#include <QBuffer>
#include <QThreadPool>

namespace {

void decodeAndCheck(const QByteArray& bytes, const QSize& shown, Qt::AspectRatioMode mode)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const BoundedPicture picture = decodeBoundedPicture(&buffer, shown, mode);
    switch (picture.outcome) {
    case BoundedPicture::Decoded: {
        FUZZ_CHECK(!picture.image.isNull());
        const QSize asked = boundedPictureScale(picture.fullSize, shown, mode);
        FUZZ_CHECK(picture.image.width() <= asked.width() && picture.image.height() <= asked.height());
        break;
    }
    case BoundedPicture::TooLarge:
        FUZZ_CHECK(picture.image.isNull());
        FUZZ_CHECK(!picture.fullSize.isEmpty());
        break;
    case BoundedPicture::TooManyScans:
        FUZZ_CHECK(picture.image.isNull());
        break;
    case BoundedPicture::NoPicture:
        FUZZ_CHECK(picture.image.isNull());
        break;
    case BoundedPicture::Failed:
        // The decode threw: nothing of the budget lets it run out of memory
        // here, so that is a fault.
        FUZZ_CHECK(false);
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
    // As an avatar is shown, stretched over a tile, and whole, as the largest
    // showing needs it.
    decodeAndCheck(bytes, QSize(70, 70), Qt::KeepAspectRatioByExpanding);
    decodeAndCheck(bytes, QSize(66, 66), Qt::IgnoreAspectRatio);
    decodeAndCheck(bytes, QSize(), Qt::KeepAspectRatio);
    // Qt converts and scales a large picture on the threads of its pool,
    // which stay: ended after each input, none is left when the leak check
    // at the end stops every thread (its tracer crashed now and then,
    // one run in three of eight at once, with them alive).
    QThreadPool::globalInstance()->waitForDone();
    return 0;
}
