// Pictures from outside the program: the declared size is read first, what no
// window could show is refused undecoded, the rest decoded at the size shown,
// and, from the window's thread, off it.
#include "BoundedPicture.h"
#include "BoundedPictureLater.h"
#include "PictureBombs.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray gifOfOnePixel()
{
    return PictureBombs::gif(QSize(1, 1));
}

BoundedPicture decodeBytes(const QByteArray& bytes, const QSize& shown,
                           Qt::AspectRatioMode mode = Qt::KeepAspectRatioByExpanding)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodeBoundedPicture(&buffer, shown, mode);
}

// A picture file that comes slowly, as from a server that stalls: a named
// pipe of which the decode reads what has been sent so far, and waits there
// for more until the pipe ends with this object.
class SlowPicture
{
public:
    SlowPicture(const QString& path, const QByteArray& bytes)
        : m_path(path)
        , m_bytes(bytes.toStdString())
    {
        // Open for writing before the decode opens it for reading, so that
        // neither open waits for the other.
        if (mkfifo(QFile::encodeName(path).constData(), 0600) == 0)
            m_pipe = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    }
    ~SlowPicture()
    {
        if (m_pipe >= 0)
            ::close(m_pipe);
    }
    SlowPicture(const SlowPicture&) = delete;
    SlowPicture& operator=(const SlowPicture&) = delete;

    QString path() const { return m_path; }
    // Sends the next count bytes of the picture.
    bool send(int count)
    {
        if (m_pipe < 0 || m_sent + size_t(count) > m_bytes.size())
            return false;
        const ssize_t written = ::write(m_pipe, m_bytes.data() + m_sent, size_t(count));
        m_sent += size_t(count);
        return written == count;
    }
    // Whether the decode has read all that was sent.
    bool drained() const
    {
        int unread = 0;
        return m_pipe >= 0 && ::ioctl(m_pipe, FIONREAD, &unread) == 0 && unread == 0;
    }

private:
    QString m_path;
    std::string m_bytes;
    size_t m_sent = 0;
    int m_pipe = -1;
};

class PictureFiles
{
public:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

private:
    QTemporaryDir m_folder;
};

TEST(BoundedPicture, PicturesAreDecodedAtTheSizeShownNeverLarger)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
        QSize shown;
        Qt::AspectRatioMode mode;
        QSize decoded;
        QSize full;
    } cases[] = {
        {"PNG covering a tile", PictureBombs::picture({640, 480}, "PNG"), {66, 66}, Qt::KeepAspectRatioByExpanding,
         {88, 66}, {640, 480}},
        {"JPEG covering a tile", PictureBombs::picture({640, 480}, "JPG"), {66, 66}, Qt::KeepAspectRatioByExpanding,
         {88, 66}, {640, 480}},
        {"PNG fitted into the viewer", PictureBombs::picture({640, 480}, "PNG"), {600, 600}, Qt::KeepAspectRatio,
         {600, 450}, {640, 480}},
        {"PNG stretched to a tile", PictureBombs::picture({640, 480}, "PNG"), {66, 66}, Qt::IgnoreAspectRatio,
         {66, 66}, {640, 480}},
        {"JPEG stretched to a tile", PictureBombs::picture({640, 480}, "JPG"), {66, 66}, Qt::IgnoreAspectRatio,
         {66, 66}, {640, 480}},
        {"BMP lower than the tile it is stretched to", PictureBombs::picture({100, 50}, "BMP"), {66, 66},
         Qt::IgnoreAspectRatio, {100, 50}, {100, 50}},
        {"BMP smaller than what it covers", PictureBombs::picture({100, 50}, "BMP"), {66, 66},
         Qt::KeepAspectRatioByExpanding, {100, 50}, {100, 50}},
        {"GIF of one pixel", gifOfOnePixel(), {70, 70}, Qt::KeepAspectRatioByExpanding, {1, 1}, {1, 1}},
        {"GIF drawn on a screen larger than its frame", PictureBombs::gif({640, 480}, 1, {10, 10}), {66, 66},
         Qt::KeepAspectRatioByExpanding, {88, 66}, {640, 480}},
        {"nothing shown: the whole picture", PictureBombs::picture({640, 480}, "PNG"), {}, Qt::KeepAspectRatio,
         {640, 480}, {640, 480}},
        {"a picture at the limit of pixels", PictureBombs::png({8000, 5000}), {70, 70},
         Qt::KeepAspectRatioByExpanding, {112, 70}, {8000, 5000}},
        {"a picture at the limit of a side", PictureBombs::png({8000, 8}), {70, 70}, Qt::KeepAspectRatioByExpanding,
         {8000, 8}, {8000, 8}},
    };
    for (const auto& c : cases) {
        const BoundedPicture picture = decodeBytes(c.bytes, c.shown, c.mode);
        EXPECT_EQ(picture.outcome, BoundedPicture::Decoded) << c.what;
        EXPECT_EQ(picture.image.size(), c.decoded) << c.what;
        EXPECT_EQ(picture.fullSize, c.full) << c.what;
    }
}

TEST(BoundedPicture, WhatNoWindowCouldShowIsRefusedUndecoded)
{
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"PNG of 30,000 x 30,000", PictureBombs::png({30000, 30000}, 0)},
        {"PNG of 20,000 x 20,000", PictureBombs::png({20000, 20000}, 0)},
        {"JPEG of 30,000 x 30,000", PictureBombs::jpeg({30000, 30000})},
        {"GIF of 30,000 x 30,000", PictureBombs::gif({30000, 30000})},
        {"GIF of one pixel on a screen of 20,000 x 20,000", PictureBombs::gif({20000, 20000}, 1, {1, 1})},
        {"GIF of one pixel on a screen of 9,000 x 9,000", PictureBombs::gif({9000, 9000}, 1, {10, 10})},
        {"BMP of 9,000 x 9,000", PictureBombs::bmp({9000, 9000})},
        {"one side a pixel too long", PictureBombs::png({8001, 1}, 0)},
        {"one row of pixels too many", PictureBombs::png({8000, 5001}, 0)},
        {"a square a row too large", PictureBombs::png({6400, 6251}, 0)},
    };
    for (const auto& c : cases) {
        const BoundedPicture picture = decodeBytes(c.bytes, QSize(70, 70));
        EXPECT_EQ(picture.outcome, BoundedPicture::TooLarge) << c.what;
        EXPECT_TRUE(picture.image.isNull()) << c.what;
    }
    EXPECT_EQ(decodeBytes(PictureBombs::jpeg({30000, 30000}), QSize(70, 70)).fullSize, QSize(30000, 30000))
        << "the size the file declares";
}

// Its reader works through every scan of a progressive JPEG over the whole
// picture: 330 kB of scans of 6,000 x 6,000 pixels held a thread for a
// minute. Writers make about ten; one of more than the limit is refused, and
// read no further.
TEST(BoundedPicture, AJpegOfMoreScansThanAnyWriterMakesIsRefused)
{
    const struct
    {
        const char* what;
        int scans;
        BoundedPicture::Outcome outcome;
    } cases[] = {
        {"as written", 0, BoundedPicture::Decoded},
        {"at the limit", kBoundedPictureMaxScans, BoundedPicture::Decoded},
        {"a scan beyond", kBoundedPictureMaxScans + 1, BoundedPicture::TooManyScans},
        {"ten thousand scans", 10000, BoundedPicture::TooManyScans},
    };
    for (const auto& c : cases) {
        const BoundedPicture picture = decodeBytes(PictureBombs::jpegScans({400, 300}, c.scans), QSize(70, 70));
        EXPECT_EQ(picture.outcome, c.outcome) << c.what;
        EXPECT_EQ(picture.image.isNull(), c.outcome != BoundedPicture::Decoded) << c.what;
        EXPECT_EQ(picture.fullSize, QSize(400, 300)) << c.what;
    }
}

TEST(BoundedPicture, WhatIsNoPictureIsNoneWhateverItsName)
{
    const QByteArray png = PictureBombs::picture({64, 48}, "PNG");
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"an HTML page", PictureBombs::htmlPage()},
        {"an empty file", QByteArray()},
        {"a GIF without a frame", PictureBombs::gif({70, 70}, 0)},
        {"a GIF of no pixels", PictureBombs::gif({0, 0})},
        {"a PNG cut after its header", png.left(33)},
        {"a PNG of no rows", PictureBombs::png({64, 0}, 0)},
        {"text that starts like a BMP", QByteArrayLiteral("BMW 320i, 2016, 80,000 km")},
        {"a picture format that is not read", QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\"/>")},
        {"XPM", QByteArrayLiteral("/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};\n")},
    };
    for (const auto& c : cases) {
        const BoundedPicture picture = decodeBytes(c.bytes, QSize(70, 70));
        EXPECT_EQ(picture.outcome, BoundedPicture::NoPicture) << c.what;
        EXPECT_TRUE(picture.image.isNull()) << c.what;
    }

    PictureFiles files;
    const BoundedPicture misnamed = decodeBoundedPictureFile(files.write("photo.jpg", png), QSize());
    EXPECT_EQ(misnamed.outcome, BoundedPicture::Decoded) << "the first bytes say PNG";
    EXPECT_EQ(misnamed.image.pixelColor(1, 1), QColor(Qt::darkCyan));
    EXPECT_TRUE(decodeBoundedPictureFile(files.write("page.png", PictureBombs::htmlPage()), QSize()).outcome
                == BoundedPicture::NoPicture);
    EXPECT_TRUE(decodeBoundedPictureFile(files.write("x", QByteArray()) + "-missing", QSize()).outcome
                == BoundedPicture::NoPicture);
}

TEST(BoundedPictureLater, TheResultComesOnTheAskersThread)
{
    PictureFiles files;
    const QString path = files.write("a.png", PictureBombs::picture({640, 480}, "PNG"));
    QObject receiver;
    std::unique_ptr<BoundedPicture> result;
    QThread* handedOn = nullptr;
    decodeBoundedPictureLater(path, QSize(66, 66), Qt::KeepAspectRatioByExpanding, &receiver,
                              [&](const BoundedPicture& picture) {
                                  result = std::make_unique<BoundedPicture>(picture);
                                  handedOn = QThread::currentThread();
                              });
    EXPECT_FALSE(result) << "never at once";
    ASSERT_TRUE(waitUntil([&] { return result != nullptr; }));
    EXPECT_EQ(handedOn, receiver.thread());
    EXPECT_EQ(result->image.size(), QSize(88, 66));
}

TEST(BoundedPictureLater, NothingComesToAnAskerThatWentOrStopped)
{
    PictureFiles files;
    const QString path = files.write("a.png", PictureBombs::png({4000, 4000}));
    int handedOver = 0;
    auto gone = std::make_unique<QObject>();
    decodeBoundedPictureLater(path, QSize(70, 70), Qt::KeepAspectRatio, gone.get(),
                              [&](const BoundedPicture&) { ++handedOver; });
    gone.reset();
    QObject stopped;
    decodeBoundedPictureLater(path, QSize(70, 70), Qt::KeepAspectRatio, &stopped,
                              [&](const BoundedPicture&) { ++handedOver; });
    stopBoundedPicturesLater(&stopped);
    // A later decode of the same file that ends shows the earlier ones would
    // have by then.
    QObject probe;
    bool probed = false;
    decodeBoundedPictureLater(path, QSize(70, 70), Qt::KeepAspectRatio, &probe,
                              [&](const BoundedPicture&) { probed = true; });
    ASSERT_TRUE(waitUntil([&] { return probed; }));
    EXPECT_TRUE(nothingHappens([&] { return handedOver > 0; }, 100));
}

// A label that goes takes its decode along at the decode's next read: the
// decode holds none of the two picture threads for the rest of a file that
// is large or comes slowly. Here both threads read a picture that comes
// slowly when their labels go; the rest of it then comes but for its last
// byte, which a decode reading on would wait for. A third picture gets a
// thread all the same.
TEST(BoundedPictureLater, ADecodeWhoseLabelWentEndsAtItsNextRead)
{
    QTemporaryDir folder;
    const QByteArray stalling = PictureBombs::png({8000, 5000});
    const int first = 2000;
    std::vector<std::unique_ptr<SlowPicture>> slow;
    std::vector<std::unique_ptr<QLabel>> labels;
    for (const char* name : {"first.png", "second.png"}) {
        slow.push_back(std::make_unique<SlowPicture>(folder.filePath(QLatin1String(name)), stalling));
        ASSERT_TRUE(slow.back()->send(first));
        labels.push_back(std::make_unique<QLabel>());
        showBoundedPictureLater(labels.back().get(), slow.back()->path(), QSize(30, 30));
    }
    ASSERT_TRUE(waitUntil([&] { return slow[0]->drained() && slow[1]->drained(); })) << "both decodes read";
    labels.clear();
    for (const auto& picture : slow)
        ASSERT_TRUE(picture->send(stalling.size() - first - 1));

    PictureFiles files;
    QLabel label;
    bool shown = false;
    showBoundedPictureLater(&label, files.write("next.png", PictureBombs::picture({64, 64}, "PNG")), QSize(30, 30),
                            [&](const BoundedPicture& picture) { shown = picture.isDecoded(); });
    EXPECT_TRUE(waitUntil([&] { return shown; })) << "a thread came free";
}

TEST(BoundedPictureLater, ALabelKeepsWhatItShowedUnlessThePictureIsThere)
{
    PictureFiles files;
    QPixmap placeholder(10, 10);
    placeholder.fill(Qt::red);
    const struct
    {
        const char* what;
        QByteArray bytes;
        BoundedPicture::Outcome outcome;
    } cases[] = {
        {"a picture", PictureBombs::picture({640, 480}, "PNG"), BoundedPicture::Decoded},
        {"an HTML page", PictureBombs::htmlPage(), BoundedPicture::NoPicture},
        {"a picture bomb", PictureBombs::png({30000, 30000}, 0), BoundedPicture::TooLarge},
    };
    for (const auto& c : cases) {
        QLabel label;
        label.setPixmap(placeholder);
        std::unique_ptr<BoundedPicture> ended;
        showBoundedPictureLater(&label, files.write(QStringLiteral("shown.png"), c.bytes), QSize(30, 30),
                                [&](const BoundedPicture& picture) {
                                    ended = std::make_unique<BoundedPicture>(picture);
                                });
        ASSERT_TRUE(waitUntil([&] { return ended != nullptr; })) << c.what;
        EXPECT_EQ(ended->outcome, c.outcome) << c.what;
        const QImage shown = label.pixmap(Qt::ReturnByValue).toImage();
        if (c.outcome == BoundedPicture::Decoded) {
            EXPECT_EQ(shown.height(), qRound(30 * label.devicePixelRatioF())) << c.what;
            EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::darkCyan)) << c.what;
        } else {
            EXPECT_EQ(shown.size(), QSize(10, 10)) << c.what;
        }
    }
}

TEST(BoundedPictureLater, AnOlderPictureNeverReplacesANewerOne)
{
    PictureFiles files;
    const QString older = files.write("older.png", PictureBombs::png({2000, 2000}));
    const QString newer = files.write("newer.png", PictureBombs::picture({64, 64}, "PNG"));
    const QString slow = files.write("slow.png", PictureBombs::png({8000, 5000}));
    QLabel label;
    showBoundedPictureLater(&label, older, QSize(30, 30));
    bool newerShown = false;
    showBoundedPictureLater(&label, newer, QSize(30, 30), [&](const BoundedPicture&) { newerShown = true; });
    // Asked for after the older one, and a larger task: by the time it is
    // handed over, so would the older picture have been.
    QObject probe;
    bool probed = false;
    decodeBoundedPictureLater(slow, QSize(70, 70), Qt::KeepAspectRatio, &probe,
                              [&](const BoundedPicture&) { probed = true; });
    ASSERT_TRUE(waitUntil([&] { return newerShown && probed; }));
    EXPECT_EQ(label.pixmap(Qt::ReturnByValue).toImage().pixelColor(1, 1), QColor(Qt::darkCyan));
}

} // namespace
