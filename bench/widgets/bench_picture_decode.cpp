// What the bounded reader of pictures from outside (decodeBoundedPictureFile)
// costs against Qt's own reader, the raw baseline, on a plain 12 Mpx photo
// and each costly picture of CostlyPictures.h, at each size the program
// shows a picture at: a 66 x 66 attachment tile (stretched), a 70 x 70 avatar
// (covered) and the large-picture viewer's 600 x 600 box (fitted). Each file
// at each size is read in a fresh process (this program started again with
// --child=decode), which first reads a small picture of each format (so that
// their readers are loaded), then reads the file once with a plain
// QImageReader at the size the bounded reader decodes it at
// (boundedPictureScale, setScaledSize), then once with the bounded reader.
// Each read starts from the peak of resident memory brought down to what the
// process holds, and gives its peak above that and its time. Of a picture the
// bounded reader shows, the ratio bounded/raw is what its header parse and
// filters cost; of one it refuses, the raw read is what it saves.
// A read that holds more than 3 GiB or reads for longer than 30 s is stopped
// there, with its process ("stopped:memory", "stopped:deadline", its figures
// those it had reached); the address space is limited to 8 GiB besides, and a
// raw read whose reader ran out of it says so ("out-of-memory"). The figures
// of such a capped raw read are less than the read would take, so its ratios
// are upper bounds ("<="); a process whose raw read ended it reads the file
// again with the bounded reader alone. Round after round (--rounds=N, 3 by
// default), size after size, every kind runs; the report gives, per kind and
// size, the medians of both reads' figures, their outcomes and the medians of
// the rounds' ratios. The aims: no bounded read above 128 MB, nor longer than
// 75 times Qt's reader on the 12 Mpx photo at the same size in the same run
// (about 2 s of a core where that read takes 26 ms: machines differ two or
// three times in speed, so the time is told as that multiple, the "photo x"
// column), twice that for a JPEG with arithmetic codes whose every block is
// the dearest; the photos up to 50 Mpx shown. --kinds=a,b and
// --sizes=tile,avatar,viewer choose what runs; the photo runs always, as the
// reference. The children's standard error (the readers' warnings) goes to
// children.log in the run's own temporary folder, which goes at its end.
#include "BoundedPicture.h"

#include "ArithmeticJpegs.h"
#include "BenchStart.h"
#include "ChildRun.h"
#include "CostlyPictures.h"
#include "OrdinaryPhotos.h"
#include "PlainPngs.h"
#include "ProcessMemory.h"
#include "Spread.h"
#include "WriteFile.h"

#include <QBuffer>
#include <QByteArrayList>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr long kMemoryCapKib = 3L * 1024 * 1024;
constexpr qint64 kDeadlineMs = 30000;
constexpr rlim_t kAddressSpaceCap = rlim_t(8) << 30;
constexpr double kAimMb = 128;
// The most a bounded read may take, as a multiple of the raw read of the
// reference photo at the same size.
constexpr double kAimTimesPhoto = 75;
const char kReference[] = "photo-12mpx";
// Kinds made so that each block of their arithmetic codes is the dearest,
// which may take up to twice the aim.
const char* const kTwiceTheAim[] = {"jpeg-arithmetic-dearest", "jpeg-edge-arithmetic"};

double aimTimesPhoto(const char* kind)
{
    const bool twice = std::any_of(std::begin(kTwiceTheAim), std::end(kTwiceTheAim),
                                   [kind](const char* name) { return QByteArray(kind) == name; });
    return twice ? 2 * kAimTimesPhoto : kAimTimesPhoto;
}

// A size the program shows pictures at.
struct Shown
{
    const char* name;
    QSize size;
    Qt::AspectRatioMode mode;
};

const Shown kShownSizes[] = {
    {"tile", QSize(66, 66), Qt::IgnoreAspectRatio},
    {"avatar", QSize(70, 70), Qt::KeepAspectRatioByExpanding},
    {"viewer", QSize(600, 600), Qt::KeepAspectRatio},
    // The whole picture, as a caller that gives no size: only when asked.
    {"full", QSize(), Qt::KeepAspectRatio},
};
const char kAskedOnly[] = "full";

// PNGs as people have them, to show: scans of A3 and A2 pages at 300 dpi in
// each colour type (a grey or palette page, which its reader makes whole, is
// averaged down from that; Qt's reader converts it whole to 32 bits), wallpapers
// of 5,120 x 2,880 (a photo's smoothness; every row of Paeth's filter and
// packing badly, the slowest to read; with a profile, read whole with
// --sizes=full), photos of 16.5 and 24 Mpx, full-page screenshots and
// drawings; what a row costs by its filter; the slowest PNGs the budget
// allows; pictures far wider than high at a byte a pixel, which its reader
// makes whole and which are averaged down; then a small one whose pixel data
// comes in 16.6 million chunks, all empty but one (199 MB), one whose pixel
// data is blocks that each bring codes of their own and hold nothing (1.8
// million of them, 21 MB, which the budget let through to their end while a
// block counted a fifth of what the costliest cost; no rows, so no picture),
// pictures whose pixel data is small blocks that each bring all the codes
// deflate has, interlaced ones, and ones of a million rows.
std::vector<kxbench::CostlyPicture> plainPngKinds()
{
    using PlainPngs::Content;
    using PlainPngs::Rows;
    const QSize a3(4960, 3508), a2(7016, 4960), wallpaper(5120, 2880);
    std::vector<kxbench::CostlyPicture> all;
    const struct
    {
        const char* name;
        QSize size;
        int colourType;
    } scans[] = {
        {"png-scan-a3-rgb", a3, 2},     {"png-scan-a2-rgb", a2, 2},         {"png-scan-a3-rgba", a3, 6},
        {"png-scan-a2-rgba", a2, 6},    {"png-scan-a3-grey", a3, 0},        {"png-scan-a2-grey", a2, 0},
        {"png-scan-a3-palette", a3, 3}, {"png-scan-a2-palette", a2, 3},
    };
    for (const auto& scan : scans) {
        const QSize size = scan.size;
        const int colourType = scan.colourType;
        all.push_back({scan.name, [size, colourType] { return PlainPngs::png(size, colourType, Content::Page); }, true});
    }
    all.push_back({"png-5k-rgba-photo", [wallpaper] { return PlainPngs::png(wallpaper, 6, Content::Photo); }, true});
    all.push_back({"png-5k-rgba-worst", [wallpaper] { return PlainPngs::png(wallpaper, 6, Content::Worst); }, true});
    all.push_back({"png-5k-rgb-icc", [wallpaper] {
                       return PlainPngs::png(wallpaper, 2, Content::Photo, {PlainPngs::iccProfileChunk()});
                   }, true});
    all.push_back({"png-16.5mpx-rgb", [] { return PlainPngs::png(QSize(4975, 3317), 2, Content::Photo); }, true});
    all.push_back({"png-24mpx-rgb", [] { return PlainPngs::png(QSize(6000, 4000), 2, Content::Photo); }, true});
    all.push_back({"png-24mpx-rgb-worst", [] { return PlainPngs::png(QSize(6000, 4000), 2, Content::Worst); }, true});
    // Pages as screenshots and drawings have them, lines on flat paper: a
    // full-page screenshot of 1,920 x 25,000 in RGB and RGBA, a drawing of
    // A1 at 300 dpi in RGB and one of A0 in black and white (a bit a pixel).
    const QSize screenshot(1920, 25000), a1(7016, 9933), a0(9933, 14043);
    all.push_back({"png-screenshot-rgb", [screenshot] { return PlainPngs::png(screenshot, 2, Content::Page); }, true});
    all.push_back({"png-screenshot-rgba", [screenshot] { return PlainPngs::png(screenshot, 6, Content::Page); }, true});
    all.push_back({"png-drawing-a1-rgb", [a1] { return PlainPngs::png(a1, 2, Content::Page); }, true});
    all.push_back({"png-drawing-a0-mono", [a0] { return PlainPngs::png(a0, 0, Content::Page, {}, Rows{1}); }, true});
    // What a row costs by its filter: 12 Mpx of RGB whose rows pack badly,
    // every row of one filter.
    const struct
    {
        const char* name;
        int filter;
    } rows[] = {{"png-rows-none", 0}, {"png-rows-sub", 1}, {"png-rows-up", 2}, {"png-rows-average", 3},
                {"png-rows-paeth", 4}};
    for (const auto& row : rows) {
        const int filter = row.filter;
        all.push_back({row.name, [filter] {
                           return PlainPngs::png(QSize(4000, 3000), 2, Content::Worst, {}, Rows{8, filter});
                       }, true});
    }
    // The slowest the budget allows, each the largest that shows at every
    // size (a row more is refused in the viewer, with the blocks and chunks
    // of its pixel data): of RGB 10,000 pixels wide, every row of Paeth's
    // filter and packing badly; of Average's (the dearest of the others)
    // and packing badly; flat (its header's least, the rows made by
    // deflate's repeats). Of RGBA 7,016 wide (a page of A2 at 300 dpi is
    // 7,016 x 4,960: as pages have it, png-scan-a2-rgba), every row of
    // Paeth's filter and packing badly.
    all.push_back({"png-edge-rgb-worst", [] { return PlainPngs::png(QSize(10000, 4455), 2, Content::Worst); }, true});
    all.push_back({"png-edge-rgb-average-worst",
                   [] { return PlainPngs::png(QSize(10000, 6491), 2, Content::Worst, {}, Rows{8, 3}); }, true});
    all.push_back({"png-edge-rgb-flat",
                   [] { return PlainPngs::png(QSize(10000, 12628), 2, Content::Flat, {}, Rows{8, 1}); }, true});
    all.push_back({"png-edge-rgba-worst", [] { return PlainPngs::png(QSize(7016, 4930), 6, Content::Worst); }, true});
    // And of grey, a palette and black and white, read whole and averaged
    // down, packing badly.
    all.push_back({"png-edge-grey-worst", [] { return PlainPngs::png(QSize(10000, 7501), 0, Content::Worst); }, true});
    all.push_back(
        {"png-edge-palette-worst", [] { return PlainPngs::png(QSize(10000, 7391), 3, Content::Worst); }, true});
    all.push_back(
        {"png-edge-mono-worst", [] { return PlainPngs::png(QSize(20000, 11040), 0, Content::Worst, {}, Rows{1}); },
         true});
    // Far wider than high, 1,000,000 x 25, of a page's rows, each of which
    // its reader makes whole at a byte a pixel: grey, a palette, a palette
    // with a clear colour and grey of two bits.
    const QSize wide(1000000, 25);
    const QByteArray clearColour = PictureBombs::pngChunk("tRNS", QByteArray(1, '\0'));
    all.push_back({"png-wide-grey", [wide] { return PlainPngs::png(wide, 0, Content::Page); }, true});
    all.push_back({"png-wide-palette", [wide] { return PlainPngs::png(wide, 3, Content::Page); }, true});
    all.push_back({"png-wide-palette-trns",
                   [wide, clearColour] { return PlainPngs::png(wide, 3, Content::Page, {clearColour}); }, true});
    all.push_back({"png-wide-grey-2bit", [wide] { return PlainPngs::png(wide, 0, Content::Page, {}, Rows{2}); }, true});
    all.push_back({"png-empty-idat-16.6m", [] { return PlainPngs::pngOfEmptyChunks(16600000); }});
    all.push_back({"png-coded-blocks-1.8m", [] {
                       return PictureBombs::pngOfCodedEmptyBlocks(QSize(16, 16), PictureBombs::PngForm{8, 0, false},
                                                                  1800000);
                   }});
    // Pixel data of 1,000 x 1,999 pixels of RGB in a million, 1.4 million
    // and two million small blocks that each bring all the codes deflate has
    // (75 bytes a block, a few bytes of the rows each), and in the most
    // blocks that bring the largest tables such codes make (113 bytes a
    // block) that shows at every size.
    const PictureBombs::PngForm rgb{8, 2, false};
    const QSize smallPicture(1000, 1999);
    const struct
    {
        const char* name;
        qint64 count;
        bool largest;
        bool shows;
    } blocks[] = {{"png-small-blocks-1m", 1000000, false, false},
                  {"png-small-blocks-1.4m", 1400000, false, false},
                  {"png-small-blocks-2m", 2000000, false, false},
                  {"png-edge-small-blocks", 311090, true, true}};
    for (const auto& kind : blocks) {
        const qint64 count = kind.count;
        const bool largest = kind.largest;
        all.push_back({kind.name, [rgb, smallPicture, count, largest] {
                           return PictureBombs::pngOfSmallCodedBlocks(smallPicture, rgb, count, -1, largest);
                       }, kind.shows});
    }
    // Interlaced pictures, which their reader puts together from their
    // passes, pixel by pixel (bit by bit below 8 bits), their every row of
    // Paeth's filter and packing badly: of grey and a palette of 1, 2 and 8
    // bits, each as large as the budget allowed when its rows alone were
    // counted (232, 127 and 79 million pixels), and the largest that show
    // at every size now of 8-bit grey, of black and white and of RGB. Then
    // pictures of a million rows of a pixel, which cost their reader by their
    // rows: grey, and grey interlaced.
    const struct
    {
        const char* name;
        QSize size;
        int colourType;
        int bitDepth;
        bool shows;
    } interlaced[] = {
        {"png-interlaced-grey1", {20000, 11600}, 0, 1, false},
        {"png-interlaced-grey2", {12000, 10600}, 0, 2, false},
        {"png-interlaced-grey8", {10000, 7900}, 0, 8, false},
        {"png-interlaced-palette1", {20000, 11600}, 3, 1, false},
        {"png-interlaced-palette2", {12000, 10600}, 3, 2, false},
        {"png-interlaced-palette8", {10000, 7900}, 3, 8, false},
        {"png-edge-interlaced-grey8", {10000, 6376}, 0, 8, true},
        {"png-edge-interlaced-mono", {20000, 8074}, 0, 1, true},
        {"png-edge-interlaced-rgb", {6200, 4606}, 2, 8, true},
    };
    for (const auto& kind : interlaced) {
        const QSize size = kind.size;
        const int colourType = kind.colourType;
        const Rows form{kind.bitDepth, -1, true, true};
        all.push_back({kind.name, [size, colourType, form] {
                           return PlainPngs::png(size, colourType, Content::Worst, {}, form);
                       }, kind.shows});
    }
    // The bench's photo as people save it in an interlaced PNG, as an
    // encoder writes it: of 6,240 x 4,160 in RGB and of 4,800 x 3,300 in
    // RGBA (where the picture its reader makes whole, and the copy its
    // scaling premultiplies, take about all that a decode may hold).
    all.push_back({"png-interlaced-photo-rgb", [] {
                       return PlainPngs::encoded(kxbench::photoPicture(QSize(6240, 4160)), true);
                   }, true});
    all.push_back({"png-interlaced-photo-rgba", [] {
                       return PlainPngs::encoded(
                           kxbench::photoPicture(QSize(4800, 3300)).convertToFormat(QImage::Format_ARGB32), true);
                   }, true});
    all.push_back({"png-tall-grey", [] { return PlainPngs::png(QSize(1, 1000000), 0, Content::Worst); }, true});
    all.push_back({"png-tall-grey-interlaced", [] {
                       return PlainPngs::png(QSize(1, 1000000), 0, Content::Worst, {}, Rows{8, -1, true, true});
                   }, true});
    return all;
}

// Progressive JPEGs as cameras and wallpaper makers write them, ten scans
// each, which their reader works through over the whole picture before it
// makes a row: an 18 Mpx camera photo (5,640 x 3,172, about 12 MB), a
// 5,120 x 2,880 wallpaper (about 4.5 MB), shown; and the costliest such
// decodes the budget allows: an 18 Mpx photo of heavy noise at quality 98
// (about 17 MB), a 31.5 Mpx photo of the same grain (about 29 MB), and
// 14,000 scans of a small picture, each refining every coefficient of every
// block. Then the slowest whose work is in their bytes, the dearest a scan
// can hold (PictureBombs::jpegOfDenseScans), a scan fewer than the budget
// refuses in the viewer: 2,000 x 1,504 pixels in 95 scans of which all but
// every fourteenth refine each coefficient with a bit (about 38 MB), and in
// 59 first scans, each coding each coefficient in two bits (about 44 MB).
// Then what their reader works through besides the blocks and bytes of
// scans: 200 MB of Huffman tables of no codes, each a segment of its own,
// after the first scan of a small progressive picture (9.5 million
// segments), refused; a million scans of three components of a baseline
// CMYK picture of 8 x 8, each a block of each and two tables of each
// (17 MB), refused; and JPEGs coded with arithmetic codes
// (ArithmeticJpegs.h), whose blocks count what a photo's cost and, within
// twice the budget, what their dearest would, whatever their bytes: photos
// of 4,000 x 3,000 at quality 90 (noise of 24 levels, about 3 MB), shown,
// and of heavy noise at quality 100 (about 14 MB), refused as its bytes are
// read; one of that size whose every block is the dearest its reader can be
// given (about 2.2 MB), shown; a photo of 8 Mpx at quality 90 (3,264 x
// 2,448, about 2 MB); the bench's photo coded again with arithmetic codes,
// as jpegtran -arithmetic does (4:2:0), and drawn as a phone's photo of
// 4,208 x 3,120 in 4:2:2 and a wallpaper of 3,200 x 2,000 in 4:4:4, coded
// so; and the slowest the budget allows at every size, every block the
// dearest (4,800 x 3,776, about 3.1 MB), which may take up to about twice
// the aim; all shown.
std::vector<kxbench::CostlyPicture> progressiveJpegs()
{
    return {
        {"jpeg-progressive-18mpx", [] { return OrdinaryPhotos::progressiveJpeg(QSize(5640, 3172), 60, 95); }, true},
        {"jpeg-progressive-5120", [] { return OrdinaryPhotos::progressiveJpeg(QSize(5120, 2880), 24, 92); }, true},
        {"jpeg-progressive-q98", [] { return OrdinaryPhotos::progressiveJpeg(QSize(5640, 3172), 60, 98); }},
        {"jpeg-progressive-31mpx", [] { return OrdinaryPhotos::progressiveJpeg(QSize(6480, 4860), 60, 98); }, true},
        {"jpeg-scans-14000", [] { return PictureBombs::jpegScans(QSize(400, 300), 14000); }},
        {"jpeg-edge-refined", [] { return PictureBombs::jpegOfDenseScans(QSize(2000, 1504), 95, true); }},
        {"jpeg-edge-first", [] { return PictureBombs::jpegOfDenseScans(QSize(2000, 1504), 59, false); }},
        {"jpeg-tables-200mb", [] {
             const QByteArray table = PictureBombs::jpegTable(PictureBombs::JpegTable::Huffman);
             return PictureBombs::jpegWithAfterFirstScan(PictureBombs::jpegScans(QSize(400, 300), 0),
                                                         table.repeated(200000000 / table.size()));
         }},
        {"jpeg-scans-of-three", [] {
             return PictureBombs::jpegWithFirstScanAgain(PictureBombs::jpegOf(QSize(8, 8), {false, 4, 3, true}),
                                                         1000000);
         }},
        {"jpeg-arithmetic-q90", [] { return ArithmeticJpegs::photo(QSize(4000, 3000), 24, 90); }, true},
        {"jpeg-arithmetic-q100", [] { return ArithmeticJpegs::photo(QSize(4000, 3000), 60, 100); }},
        {"jpeg-arithmetic-dearest", [] { return ArithmeticJpegs::dearestBlocks(QSize(4000, 3000)); }},
        {"jpeg-arithmetic-8mpx", [] { return ArithmeticJpegs::photo(QSize(3264, 2448), 24, 90); }, true},
        {"jpeg-arithmetic-photo", [] { return ArithmeticJpegs::recoded(kxbench::phonePhoto()); }, true},
        {"jpeg-arithmetic-photo-422", [] {
             return ArithmeticJpegs::recoded(
                 ArithmeticJpegs::jpeg(kxbench::photoPicture(QSize(4208, 3120)), 85, QSize(2, 1)));
         }, true},
        {"jpeg-arithmetic-photo-444", [] {
             return ArithmeticJpegs::recoded(
                 ArithmeticJpegs::jpeg(kxbench::photoPicture(QSize(3200, 2000)), 85, QSize(1, 1)));
         }, true},
        {"jpeg-edge-arithmetic", [] { return ArithmeticJpegs::dearestBlocks(QSize(4800, 3776)); }, true},
    };
}

// GIFs: the largest frame the budget allows on a screen of 100 x 100, of
// 10,300 x 10,300 in long runs, every pixel of which its reader works
// through (each counts at its worst, a code of its own); the slowest GIF the
// budget allows, shown at every size: a frame of 5,600 x 5,600 covering its
// screen, interlaced, its every pixel a code of its own (47 MB). Then those
// that cost more than their prices were: an interlaced frame of 65,535 x
// 2,000 on a screen of 100 x 100 (refused undecoded), a small one behind a
// comment of 100 million sub-blocks of a byte (200 MB) and one whose codes
// are followed by as many sub-blocks (200 MB), refused as they are read,
// and one whose codes are 100 MB of clear codes, eight to a byte, refused
// as it is read.
std::vector<kxbench::CostlyPicture> gifKinds()
{
    const QSize screen(100, 100);
    return {
        {"gif-frame-10300", [screen] { return PictureBombs::gifFrameBomb(screen, QSize(10300, 10300)); }, true},
        {"gif-own-codes-5600", [] { return PictureBombs::gifOfOwnCodes(QSize(5600, 5600), true); }, true},
        {"gif-interlaced-65535", [screen] {
             return PictureBombs::gifFrameBomb(screen, QSize(65535, 2000), -1, true);
         }},
        {"gif-comment-blocks", [screen] {
             return PictureBombs::gifWithCommentBlocks(PictureBombs::gif(screen), 100000000);
         }},
        {"gif-frame-blocks", [screen] { return PictureBombs::gifOfBlocksPastItsCodes(screen, screen, 100000000); }},
        {"gif-clear-codes", [screen] { return PictureBombs::gifOfClearCodes(screen, screen, 100000000); }},
    };
}

// The photo first, then the costly kinds, then the plain PNGs, the
// progressive JPEGs and the GIFs.
std::vector<kxbench::CostlyPicture> kinds()
{
    std::vector<kxbench::CostlyPicture> all{{kReference, kxbench::phonePhoto, true}};
    for (const kxbench::CostlyPicture& picture : kxbench::costlyPictures())
        all.push_back(picture);
    for (const kxbench::CostlyPicture& picture : plainPngKinds())
        all.push_back(picture);
    for (const kxbench::CostlyPicture& picture : progressiveJpegs())
        all.push_back(picture);
    for (const kxbench::CostlyPicture& picture : gifKinds())
        all.push_back(picture);
    return all;
}

// The child's two reads, by the names of their figures.
const char kRaw[] = "raw";
const char kBounded[] = "bounded";

// --- the child -------------------------------------------------------------

// Loads the reader of every format before anything is measured.
void warmUp()
{
    for (QByteArray bytes : {PictureBombs::picture(QSize(8, 8), "PNG"), PictureBombs::picture(QSize(8, 8), "JPG"),
                             PictureBombs::picture(QSize(8, 8), "BMP"), PictureBombs::gif(QSize(8, 8))}) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        decodeBoundedPicture(&buffer, QSize(4, 4));
    }
}

// The bounded read: "shown", or "refused:" and why.
QByteArray boundedRead(const QString& path, const Shown& shown)
{
    switch (decodeBoundedPictureFile(path, shown.size, shown.mode).outcome) {
    case BoundedPicture::Decoded:
        return "shown";
    case BoundedPicture::NoPicture:
        return "refused:no-picture";
    case BoundedPicture::TooLarge:
        return "refused:too-large";
    case BoundedPicture::TooManyScans:
        return "refused:too-many-scans";
    case BoundedPicture::Failed:
        return "failed";
    }
    return "refused";
}

// The raw read, Qt's reader at the size the bounded reader decodes at:
// "read", "no-image" when the reader gave none, or "out-of-memory".
QByteArray rawRead(const QString& path, const Shown& shown)
{
    try {
        QImageReader reader(path);
        const QSize full = reader.size();
        const QSize scaled = boundedPictureScale(full, shown.size, shown.mode);
        if (scaled.isValid() && scaled != full)
            reader.setScaledSize(scaled);
        return reader.read().isNull() ? "no-image" : "read";
    } catch (const std::bad_alloc&) {
        return "out-of-memory";
    }
}

// Measures the child's reads one after another and prints their figures,
// "result <name>=<outcome> <name>_peak_kib=<above its start> <name>_ms=<its
// time> ...", at the end or when the watch stops the process (the read under
// way then as "stopped:<limit>").
class Reads
{
public:
    void measure(const char* name, const std::function<QByteArray()>& read)
    {
        // What the reads before freed goes back to the system, or this read
        // would hold it again unseen.
        ::malloc_trim(0);
        kxtest::resetPeakResident();
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_current = name;
            m_startKib = kxtest::residentKib();
            m_clock.start();
        }
        m_watch.beginAgain();
        const QByteArray outcome = read();
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_done += figuresOf(outcome);
        m_current.clear();
    }

    // Prints the figures and ends the process at once, as the watch does:
    // its thread lasts as long as the process.
    [[noreturn]] void print()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        printLine("");
        ::_exit(0);
    }

private:
    // Of the read under way.
    QByteArray figuresOf(const QByteArray& outcome) const
    {
        return ' ' + m_current + '=' + outcome + ' ' + m_current + "_peak_kib="
               + QByteArray::number(qint64(kxtest::peakResidentKib() - m_startKib)) + ' ' + m_current
               + "_ms=" + QByteArray::number(double(m_clock.nsecsElapsed()) / 1e6, 'f', 3);
    }

    void printLine(const QByteArray& more)
    {
        std::printf("result%s%s\n", m_done.constData(), more.constData());
        std::fflush(stdout);
    }

    [[noreturn]] void stop(const char* limit)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        printLine(m_current.isEmpty() ? QByteArray() : figuresOf("stopped:" + QByteArray(limit)));
        ::_exit(0);
    }

    std::mutex m_mutex;
    QByteArray m_done;
    QByteArray m_current;
    long m_startKib = 0;
    QElapsedTimer m_clock;
    // Last: its thread may call stop() at once.
    kxbench::ChildWatch m_watch{kMemoryCapKib, kDeadlineMs, [this](const char* limit) { stop(limit); }};
};

[[noreturn]] void decodeChild(const QString& path, const Shown& shown, const QByteArrayList& reads)
{
    warmUp();
    Reads measured;
    if (reads.contains(kRaw))
        measured.measure(kRaw, [&] { return rawRead(path, shown); });
    if (reads.contains(kBounded))
        measured.measure(kBounded, [&] { return boundedRead(path, shown); });
    measured.print();
}

// --- the parent ------------------------------------------------------------

struct Read
{
    QByteArray outcome; // as the child's, or how the child ended before it told
    double peakMb = 0;
    double ms = 0;
    bool told = false; // the figures are the child's
    // Stopped by a limit: the figures are less than the read would take.
    bool capped = false;
};

Read readOf(const kxbench::ChildRun& child, const char* name)
{
    Read read;
    if (!child.figures.contains(name)) {
        read.outcome = child.ending == kxbench::ChildEnding::Exited ? "no-result"
                                                                    : kxbench::childEndingName(child.ending);
        return read;
    }
    read.told = true;
    read.outcome = child.figures.value(name);
    read.peakMb = child.figures.value(name + QByteArray("_peak_kib")).toDouble() / 1024;
    read.ms = child.figures.value(name + QByteArray("_ms")).toDouble();
    read.capped = read.outcome.startsWith("stopped:") || read.outcome == "out-of-memory";
    return read;
}

struct Run
{
    Read raw;
    Read bounded;
};

QString logPath()
{
    return QDir::tempPath() + QStringLiteral("/children.log");
}

// Both reads of the file at one size; the bounded read in a process of its
// own when the raw read ended the first.
Run measure(const QString& path, const Shown& shown)
{
    const QStringList arguments{QStringLiteral("--child=decode"), QStringLiteral("--file=") + path,
                                QStringLiteral("--shown=") + QLatin1String(shown.name)};
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const kxbench::ChildRun child = kxbench::runChild(arguments, environment, 2 * kDeadlineMs, logPath());
    Run run{readOf(child, kRaw), readOf(child, kBounded)};
    if (!child.figures.contains(kBounded)) {
        const kxbench::ChildRun alone =
            kxbench::runChild(arguments + QStringList{QStringLiteral("--reads=bounded")}, environment, kDeadlineMs,
                              logPath());
        run.bounded = readOf(alone, kBounded);
    }
    return run;
}

QByteArray outcomesOf(const std::vector<Read>& reads)
{
    QByteArrayList seen;
    for (const Read& read : reads)
        if (!seen.contains(read.outcome))
            seen << read.outcome;
    return seen.join('/');
}

// The medians of one read over the rounds.
struct Medians
{
    double peakMb;
    double ms;
    QByteArray outcomes;
};

Medians mediansOf(const std::vector<Read>& reads)
{
    std::vector<double> peaks, times;
    for (const Read& read : reads) {
        peaks.push_back(read.peakMb);
        times.push_back(read.ms);
    }
    return {kxbench::median(peaks), kxbench::median(times), outcomesOf(reads)};
}

// The median of the rounds' ratios bounded/raw of one figure, "<=" before it
// when a raw read was capped; "-" when no round had both reads' figures. A
// peak below a page counts as one.
QString ratioOf(const std::vector<Run>& runs, const std::function<double(const Read&)>& figure, double least)
{
    std::vector<double> ratios;
    bool capped = false;
    for (const Run& run : runs) {
        if (!run.raw.told || !run.bounded.told || run.bounded.capped)
            continue;
        ratios.push_back(std::max(figure(run.bounded), least) / std::max(figure(run.raw), least));
        capped = capped || run.raw.capped;
    }
    if (ratios.empty())
        return QStringLiteral("-");
    return (capped ? QStringLiteral("<=") : QString()) + QString::number(kxbench::median(ratios), 'g', 3);
}

void report(const std::vector<kxbench::CostlyPicture>& all, const std::vector<const Shown*>& sizes,
            std::map<std::pair<QByteArray, QByteArray>, std::vector<Run>>& figures, int rounds)
{
    std::printf("\nmedians of %d rounds; peak: resident memory above what the process held when the read began; "
                "raw: Qt's reader at the bounded reader's size; ratios: the rounds' medians of bounded/raw, \"<=\" "
                "where a raw read was capped: stopped:memory or stopped:deadline, the watch stopped it at %.0f GiB "
                "resident or after %.0f s, out-of-memory, its reader ran out of %.0f GiB of address space (aims: a "
                "bounded read of at most %.0f MB and of at most %.0f times the raw read of %s at its size, the "
                "\"photo x\" column, twice that for the dearest arithmetic-coded blocks; the photos shown)\n",
                rounds, double(kMemoryCapKib) / (1024 * 1024), double(kDeadlineMs) / 1000,
                double(kAddressSpaceCap >> 30), kAimMb, kAimTimesPhoto, kReference);
    std::printf("%-22s %-7s %9s %9s %9s %9s %9s %9s %9s  %s | %s\n", "kind", "size", "raw MB", "raw ms", "bound MB",
                "bound ms", "peak x", "time x", "photo x", "raw", "bounded");
    for (const kxbench::CostlyPicture& kind : all) {
        for (const Shown* shown : sizes) {
            const std::vector<Run>& photo = figures[{kReference, shown->name}];
            std::vector<Read> photoRaws;
            for (const Run& run : photo)
                photoRaws.push_back(run.raw);
            const double photoMs = mediansOf(photoRaws).ms;
            const std::vector<Run>& runs = figures[{kind.name, shown->name}];
            std::vector<Read> raws, boundeds;
            for (const Run& run : runs) {
                raws.push_back(run.raw);
                boundeds.push_back(run.bounded);
            }
            const Medians raw = mediansOf(raws);
            const Medians bounded = mediansOf(boundeds);
            const double timesPhoto = photoMs > 0 ? bounded.ms / photoMs : 0;
            const bool over = bounded.peakMb > kAimMb || timesPhoto > aimTimesPhoto(kind.name)
                              || std::any_of(boundeds.begin(), boundeds.end(), [&kind](const Read& read) {
                                     return !read.told || read.capped || (kind.mustShow && read.outcome != "shown");
                                 });
            const QString peakRatio = ratioOf(runs, [](const Read& read) { return read.peakMb; }, 4.0 / 1024);
            const QString timeRatio = ratioOf(runs, [](const Read& read) { return read.ms; }, 0.001);
            std::printf("%-22s %-7s %9.1f %9.1f %9.1f %9.1f %9s %9s %9.1f  %s | %s%s\n", kind.name, shown->name,
                        raw.peakMb, raw.ms, bounded.peakMb, bounded.ms, qPrintable(peakRatio), qPrintable(timeRatio),
                        timesPhoto, raw.outcomes.constData(), bounded.outcomes.constData(),
                        over ? "  (beyond the aim)" : "");
        }
    }
}

const Shown* shownNamed(const QByteArray& name)
{
    for (const Shown& shown : kShownSizes)
        if (name == shown.name)
            return &shown;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    const kxbench::BenchStart start(argc, argv, 3);
    QByteArray child, file, shownName;
    QByteArrayList chosenKinds, chosenSizes, reads{kRaw, kBounded};
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith("--child="))
            child = arg.mid(8);
        else if (arg.startsWith("--file="))
            file = arg.mid(7);
        else if (arg.startsWith("--shown="))
            shownName = arg.mid(8);
        else if (arg.startsWith("--reads="))
            reads = arg.mid(8).split(',');
        else if (arg.startsWith("--kinds="))
            chosenKinds = arg.mid(8).split(',');
        else if (arg.startsWith("--sizes="))
            chosenSizes = arg.mid(8).split(',');
    }
    if (child == "decode") {
        const rlimit cap{kAddressSpaceCap, kAddressSpaceCap};
        ::setrlimit(RLIMIT_AS, &cap);
        QCoreApplication application(argc, argv);
        const Shown* shown = shownNamed(shownName);
        if (!shown)
            return 1;
        decodeChild(QFile::decodeName(file), *shown, reads);
    }

    QGuiApplication application(argc, argv);
    std::vector<kxbench::CostlyPicture> all;
    for (const kxbench::CostlyPicture& kind : kinds())
        if (chosenKinds.isEmpty() || chosenKinds.contains(kind.name) || kind.name == QByteArray(kReference))
            all.push_back(kind);
    std::vector<const Shown*> sizes;
    for (const Shown& shown : kShownSizes)
        if (chosenSizes.contains(shown.name) || (chosenSizes.isEmpty() && shown.name != QByteArray(kAskedOnly)))
            sizes.push_back(&shown);
    QTemporaryDir folder;
    std::map<QByteArray, QString> files;
    for (const kxbench::CostlyPicture& kind : all) {
        const QByteArray bytes = kind.make();
        files[kind.name] = folder.filePath(QLatin1String(kind.name));
        if (bytes.isEmpty() || !kxbench::writeFile(files[kind.name], bytes)) {
            std::fprintf(stderr, "cannot make the picture %s\n", kind.name);
            return 1;
        }
        std::printf("%-22s %10lld bytes\n", kind.name, static_cast<long long>(bytes.size()));
    }
    std::printf("the children's standard error: %s\n", qPrintable(logPath()));
    std::fflush(stdout);

    const int rounds = start.rounds();
    std::map<std::pair<QByteArray, QByteArray>, std::vector<Run>> figures;
    for (int round = 1; round <= rounds; ++round) {
        for (const Shown* shown : sizes) {
            for (const kxbench::CostlyPicture& kind : all) {
                const Run run = measure(files[kind.name], *shown);
                std::printf("round %d %-7s %-22s raw %-20s %8.1f MB %9.1f ms  bounded %-22s %8.1f MB %9.1f ms\n",
                            round, shown->name, kind.name, run.raw.outcome.constData(), run.raw.peakMb, run.raw.ms,
                            run.bounded.outcome.constData(), run.bounded.peakMb, run.bounded.ms);
                std::fflush(stdout);
                figures[{kind.name, shown->name}].push_back(run);
            }
        }
    }
    report(all, sizes, figures, rounds);
    return 0;
}
