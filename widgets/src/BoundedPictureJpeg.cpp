#include "details/JpegSegmentFilter.h"

#include <QtEndian>
#include <QtMath>

#include <cstring>

namespace {

constexpr uchar kFill = 0xff;
constexpr uchar kStartOfImage = 0xd8;
constexpr uchar kEndOfImage = 0xd9;
constexpr uchar kStartOfScan = 0xda;
constexpr uchar kComment = 0xfe;
constexpr uchar kJfif = 0xe0;
constexpr uchar kAdobe = 0xee;
// The first bytes of APP0 and APP14 kept: JFIF's and Adobe's fields.
constexpr int kAppStartKept = 16;
// A block of coefficients, as the reader keeps it for the whole picture.
constexpr qint64 kBlockBytes = 64 * 2;
// The most components the reader takes in a frame and in a scan; it fails a
// picture with more (a frame's at its first scan, a scan's at its header).
// The file ends there for the reader: a frame with more is no picture; of a
// picture with a scan of more, what the scans before it made may show.
constexpr int kMostFrameComponents = 10;
constexpr int kMostScanComponents = 4;

// The work of a scan, in kBoundedPictureMaxWork's units (about six
// nanoseconds each): what the reader does for any scan (its passes: half a
// microsecond), for each Huffman table it makes ready for the scan, for each
// block of the scan's components and for each byte of its coded data, by
// what the scan's header says it holds.
// The reader makes a table ready for each that the scan uses, each scan
// anew, whatever the table holds: up to about 0.6 us each (a sequential
// scan uses two for each of its components, a progressive first scan of DC
// coefficients one for each, a refinement of them none, a scan of AC
// coefficients one), and an arithmetic-coded scan clears the statistics of
// as many. A scan of a few blocks, a few dozen bytes, that comes again and
// again costs that much each time: a million scans of three components,
// each of a block and with the tables libjpeg writes, took their reader
// 3.9 s.
// A sequential scan's block takes up to about 130 ns, its bytes about 5 ns
// each. In a progressive picture a first scan of the DC coefficients takes
// about 30 ns a block, its refinement (a bit a block) about 25 ns; a first
// scan of AC coefficients about 10 ns a block (a run of empty blocks is one
// code) and up to about 40 ns a byte (a coefficient in every two bits, its
// sign one the reader cannot foresee); a refinement of AC coefficients walks
// every coefficient of its band in every block whatever the bytes (up to
// about 0.9 ns each: 55 ns a block for the whole band), and takes up to
// about 43 ns a byte (a coefficient refined with each bit, as unforeseen).
constexpr qint64 kScanWork = 64;
constexpr qint64 kScanTableWork = 60;
constexpr qint64 kSequentialBlockWork = 22;
constexpr qint64 kSequentialByteWork = 1;
constexpr qint64 kDcFirstBlockWork = 6;
constexpr qint64 kDcRefineBlockWork = 5;
constexpr qint64 kDcByteWork = 2;
constexpr qint64 kAcFirstBlockWork = 2;
constexpr qint64 kAcFirstByteWork = 7;
constexpr qint64 kAcRefineBlockWork = 3;
// For each eight coefficients of the band, or fewer.
constexpr qint64 kAcRefineBandWork = 1;
constexpr qint64 kAcRefineByteWork = 7;
// Arithmetic codes take their work from the binary decisions the reader
// takes, about 4 ns each where it foresees them (its statistics settled, no
// bits taken in) and more where it takes bits in. A photo's blocks hold few
// of them, its bytes most (where they are many, so are its bytes): photos of
// 4,000 x 3,000 coded from 0.4 to 13.5 MB, in 4:2:0, 4:2:2 and 4:4:4,
// sequential or progressive, took their reader about 40 ns a block and 70
// to 180 ns a byte, counted as kArithmeticBlockWork (about 150 ns) and
// kArithmeticByteWork (about 180 ns). But the statistics settle on whatever
// a few blocks teach them, after which their decisions need next to no
// bytes, even none past the end of the file: so a block may cost what its
// dearest coefficients would, up to 33 decisions each in a first scan
// (whether the block ends there, whether the coefficient is zero, its sign,
// up to 15 of its magnitude and 14 of its bits), about 140 ns, and up to 3
// in a refinement (whether the block ends, whether the coefficient is new,
// its bit or its sign), besides about 150 ns a block: up to about 9 us a
// block of a sequential scan (2.2 MB of 4,000 x 3,000 pixels in 4:2:0 whose
// every block was the dearest took their reader 2 to 3.3 s), 5 to 25 times
// what photos' blocks cost. Nothing the reader is given or leaves tells
// which: past a marker or the end of the file it goes on with zeros and
// reads no more, so no file can be stopped where its work goes beyond. So
// each block counts what a photo's costs, and at its worst what it would at
// its dearest (kArithmeticFirstCoefficientWork,
// kArithmeticRefineCoefficientWork), which with the rest of the file may
// come to twice the budget (PictureFilter::work): a photo shows as far as
// its blocks and bytes allow, and a file whose every block is the dearest
// takes up to about twice the time the budget stands for.
constexpr qint64 kArithmeticBlockWork = 24;
constexpr qint64 kArithmeticFirstCoefficientWork = 23;
constexpr qint64 kArithmeticRefineCoefficientWork = 2;
constexpr qint64 kArithmeticByteWork = 30;
// The work of a marker outside the scans' coded data (one of no segment, a
// segment's start, a byte stuffed there), and of a restart or a stuffed byte
// within it, which the reader and this filter take one by one, and a walk of
// the file before its decode takes again: up to about 60 ns (a marker of no
// segment between a progressive picture's scans, walked first; a restart in
// a sequential picture's coded data about 50 ns). A segment with a length
// costs both walks and the reader more, up to about 190 ns (a restart
// interval, a conditioning of arithmetic codes: a segment of two bytes).
constexpr qint64 kMarkerWork = 15;
constexpr qint64 kSegmentWork = 15;
// The work of the other bytes walked outside the scans' coded data, by both
// walks: those dropped unread (the segments dropped, the rest of APP0 and
// APP14, bytes between segments) at the price of any bytes dropped so, for
// each walk; fill bytes, looked at one by one (about 1.2 ns each), a unit
// for each kFillBytesPerUnit; and the segments the reader is given but the
// headers (tables, which it reads a byte at a time, and a Huffman table of
// no codes, 17 bytes, in about 45 ns: up to about 3 ns a byte), a unit for
// each kKeptBytesPerUnit.
constexpr qint64 kWalks = 2;
constexpr qint64 kFillBytesPerUnit = 4;
constexpr qint64 kKeptBytesPerUnit = 2;
// The bytes of the coefficients the reader keeps that make a unit of work:
// it makes them (memory of its own, filled with zeros) and walks them again
// to make the picture (smoothing the blocks whose scans left coefficients
// unknown), up to about 130 ns a block of 128 bytes; the scans that decode
// them count as they come.
constexpr qint64 kCoefficientBytesPerUnit = 4;

// The work of count bytes dropped unread, by both walks.
qint64 droppedWork(qint64 count)
{
    return kWalks * count / kPictureDroppedBytesPerUnit;
}

bool isRestart(uchar value)
{
    return value >= 0xd0 && value <= 0xd7;
}

// The markers of frame headers: 0xC0 to 0xCF but DHT (C4), JPG (C8) and DAC (CC).
bool isFrame(uchar value)
{
    return value >= 0xc0 && value <= 0xcf && value != 0xc4 && value != 0xc8 && value != 0xcc;
}

bool isDroppedApp(uchar value)
{
    return value == kComment || (value >= 0xe1 && value <= 0xef && value != kAdobe);
}

void appendMarker(QByteArray& kept, uchar value)
{
    kept.append(char(kFill)).append(char(value));
}

// A segment's marker and length, for content bytes of it.
void appendSegmentStart(QByteArray& kept, uchar marker, int content)
{
    appendMarker(kept, marker);
    kept.append(char((content + 2) >> 8)).append(char((content + 2) & 0xff));
}

bool isSequential(int frameMarker)
{
    return frameMarker == 0xc0 || frameMarker == 0xc1 || frameMarker == 0xc9;
}

bool isHuffmanCoded(int frameMarker)
{
    return frameMarker == 0xc0 || frameMarker == 0xc1 || frameMarker == 0xc2;
}

// The coefficients of a band from first to last (spectral selection); a
// band the reader refuses costs no more than the whole of one.
qint64 bandCoefficients(int first, int last)
{
    return last >= first && last < 64 ? last - first + 1 : 64;
}

// The work of a block of a scan, and of a byte of its coded data, in a frame
// of frameMarker (as arithmetic codes for a frame the reader does not
// decode), by the band of coefficients its header gives (spectral selection
// from first to last, successive approximation from high bit), as it is and
// at its worst: that of Huffman codes is the same; that of arithmetic codes
// a block's dearest, and nothing a byte (the dearest blocks need next to
// none).
JpegSegmentFilter::ScanWork scanWork(int frameMarker, int first, int last, int high)
{
    if (!isHuffmanCoded(frameMarker)) {
        const qint64 coefficients = isSequential(frameMarker) ? 64 : bandCoefficients(first, last);
        const qint64 each = high == 0 || isSequential(frameMarker) ? kArithmeticFirstCoefficientWork
                                                                   : kArithmeticRefineCoefficientWork;
        return {kArithmeticBlockWork, kArithmeticByteWork, kArithmeticBlockWork + coefficients * each, 0};
    }
    const auto atItsWorst = [](qint64 perBlock, qint64 perByte) {
        return JpegSegmentFilter::ScanWork{perBlock, perByte, perBlock, perByte};
    };
    if (isSequential(frameMarker))
        return atItsWorst(kSequentialBlockWork, kSequentialByteWork);
    if (first == 0)
        return atItsWorst(high == 0 ? kDcFirstBlockWork : kDcRefineBlockWork, kDcByteWork);
    if (high == 0)
        return atItsWorst(kAcFirstBlockWork, kAcFirstByteWork);
    return atItsWorst(kAcRefineBlockWork + (bandCoefficients(first, last) + 7) / 8 * kAcRefineBandWork,
                      kAcRefineByteWork);
}

// The tables the reader makes ready for a scan of components in a frame of
// frameMarker, by its band (as scanWork()): a Huffman table for each it
// uses, the statistics of arithmetic codes for each it clears.
qint64 scanTables(int frameMarker, int components, int first, int high)
{
    if (isSequential(frameMarker))
        return 2 * qint64(components); // DC and AC
    if (first == 0)
        return high == 0 ? components : 0; // a refinement of DC coefficients uses none
    return 1;                               // a scan of AC coefficients has one component
}

// Whether the reader keeps the coefficients of the whole picture: for a
// progressive picture, one of several scans (its first does not cover every
// component), and any but a sequential one.
bool keepsCoefficients(const JpegSegmentFilter::Frame& frame)
{
    return !isSequential(frame.marker) || frame.firstScanComponents < frame.components.size();
}

// The blocks the reader keeps of a component, rounded up to whole rows and
// columns of its units.
qint64 componentBlocks(const JpegSegmentFilter::Frame& frame, const JpegSegmentFilter::Frame::Component& component)
{
    using namespace PictureArithmetic;
    int most[2] = {1, 1};
    for (const auto& c : frame.components) {
        most[0] = qMax(most[0], c.across);
        most[1] = qMax(most[1], c.down);
    }
    const qint64 factors[2] = {qMax(component.across, 1), qMax(component.down, 1)};
    const qint64 sides[2] = {frame.size.width(), frame.size.height()};
    qint64 blocks[2];
    for (int i = 0; i < 2; ++i) {
        const qint64 samples = (sides[i] * factors[i] + most[i] - 1) / most[i];
        const qint64 side = (samples + 7) / 8;
        blocks[i] = (side + factors[i] - 1) / factors[i] * factors[i];
    }
    return product(blocks[0], blocks[1]);
}

qint64 coefficientBytes(const JpegSegmentFilter::Frame& frame)
{
    using namespace PictureArithmetic;
    qint64 bytes = 0;
    for (const auto& component : frame.components)
        bytes = total({bytes, product(componentBlocks(frame, component), kBlockBytes)});
    return bytes;
}

// What Qt's JPEG reader holds to make a picture of decoded from frame: it has
// libjpeg decode in eighths of the full size, the fewest that still cover
// decoded (scaling while it decodes), then scales that; grey comes as bytes,
// converted for the scaling, colour as 32-bit pixels.
PictureCost jpegCost(const JpegSegmentFilter::Frame& frame, const QSize& decoded)
{
    using namespace PictureArithmetic;
    const QSize full = frame.size;
    QSize read = full;
    if (decoded != full && !decoded.isEmpty()) {
        const double times = qMin(double(full.width()) / decoded.width(), double(full.height()) / decoded.height());
        const qint64 eighths = qBound(1, qCeil(8 / times), 8);
        read = QSize(int((full.width() * eighths + 7) / 8), int((full.height() * eighths + 7) / 8));
    }
    const bool grey = frame.components.size() == 1;
    const qint64 picture = wholeThenScaled(read, grey ? 1 : 4, grey ? 4 : 0, 4, decoded);
    // The reader's rows: a few rows of blocks of each component at the
    // scale read.
    const qint64 rows = product(read.width(), 64 * qMax<qint64>(frame.components.size(), 1));
    // The coefficients are held, and made and walked again
    // (kCoefficientBytesPerUnit); the scans that decode the blocks are
    // counted as they come.
    const qint64 coefficients = keepsCoefficients(frame) ? coefficientBytes(frame) : 0;
    return {total({picture, rows, coefficients}),
            total({pixels(read), picture, rows, coefficients / kCoefficientBytesPerUnit})};
}

} // namespace

JpegSegmentFilter::JpegSegmentFilter()
{
    gather(2);
}

PictureDemand JpegSegmentFilter::demand() const
{
    const Frame frame = m_frame;
    return {frame.size, [frame](const QSize& decoded) { return jpegCost(frame, decoded); }};
}

bool JpegSegmentFilter::worthWalkingFirst() const
{
    return headerPassed() && keepsCoefficients(m_frame);
}

void JpegSegmentFilter::gathered(const QByteArray& piece, QByteArray& kept)
{
    const auto* bytes = reinterpret_cast<const uchar*>(piece.constData());
    switch (m_step) {
    case Step::Start:
        if (bytes[0] != kFill || bytes[1] != kStartOfImage) {
            end();
            return;
        }
        kept += piece;
        seek();
        return;
    case Step::MarkerPair:
        code(bytes[1], kept);
        return;
    case Step::Code:
        code(bytes[0], kept);
        return;
    case Step::Length:
        segment(qFromBigEndian<quint16>(bytes), kept);
        return;
    case Step::FrameHeader:
        if (m_frame.size.isEmpty() && !frameHeader(piece)) {
            end(); // a picture its reader fails
            return;
        }
        appendSegmentStart(kept, m_marker, piece.size());
        kept += piece;
        seek();
        return;
    case Step::ScanHeader:
        scanHeader(piece, kept);
        return;
    case Step::AppStart:
        appendSegmentStart(kept, m_marker, piece.size());
        kept += piece;
        m_step = Step::Segment;
        if (work(droppedWork(m_appRest)))
            drop(m_appRest);
        return;
    case Step::CodedPair:
        codedCode(bytes[1], kept);
        return;
    case Step::CodedCode:
        codedCode(bytes[0], kept);
        return;
    case Step::Seek:
    case Step::Fill:
    case Step::Segment:
    case Step::Coded:
    case Step::CodedFill:
        break;
    }
}

qint64 JpegSegmentFilter::looked(const char* bytes, qint64 length, bool& runEnds)
{
    if (m_step == Step::Fill || m_step == Step::CodedFill) {
        // Fill bytes, up to the code after them.
        qint64 run = 0;
        while (run < length && uchar(bytes[run]) == kFill)
            ++run;
        runEnds = run < length;
        return work(run / kFillBytesPerUnit) ? run : 0;
    }
    // Up to the next 0xFF: a marker, or in coded data a byte stuffed or a
    // restart.
    const void* found = std::memchr(bytes, kFill, size_t(length));
    const qint64 run = found ? static_cast<const char*>(found) - bytes : length;
    runEnds = found != nullptr;
    if (m_step == Step::Coded) {
        using PictureArithmetic::product;
        return work(product(run, m_scanWork.perByte), product(run, m_scanWork.perByteAtWorst)) ? run : 0;
    }
    return work(droppedWork(run)) ? run : 0;
}

void JpegSegmentFilter::runEnded(QByteArray&)
{
    if (m_step == Step::Coded) {
        m_step = Step::CodedPair;
        gather(2);
    } else if (m_step == Step::Seek) {
        m_step = Step::MarkerPair;
        gather(2);
    } else if (m_step == Step::Fill) {
        m_step = Step::Code;
        gather(1);
    } else if (m_step == Step::CodedFill) {
        m_step = Step::CodedCode;
        gather(1);
    } else {
        seek();
    }
}

void JpegSegmentFilter::seek()
{
    m_step = Step::Seek;
    drop(-1, true);
}

void JpegSegmentFilter::code(uchar value, QByteArray& kept)
{
    if (value == kFill) {
        m_step = Step::Fill; // fill bytes: the code comes after them
        drop(-1, true);
        return;
    }
    if (!work(kMarkerWork))
        return;
    if (value == 0) {
        seek(); // no marker, but a stuffed byte outside coded data
    } else {
        marker(value, kept);
    }
}

void JpegSegmentFilter::codedCode(uchar value, QByteArray& kept)
{
    if (value == 0 || isRestart(value)) {
        if (!work(qMax(2 * m_scanWork.perByte, kMarkerWork), qMax(2 * m_scanWork.perByteAtWorst, kMarkerWork)))
            return;
        appendMarker(kept, value); // a stuffed byte or a restart, without the fill bytes before it
        codedData();
    } else if (value == kFill) {
        m_step = Step::CodedFill; // fill bytes: the code comes after them
        drop(-1, true);
    } else {
        marker(value, kept); // the end of the scan
    }
}

void JpegSegmentFilter::marker(uchar value, QByteArray& kept)
{
    if (value == kStartOfImage || value == 0x01 || isRestart(value)) {
        appendMarker(kept, value); // markers with no segment
        seek();
    } else if (value == kEndOfImage) {
        appendMarker(kept, value);
        end();
    } else {
        m_marker = value;
        m_step = Step::Length;
        gather(2);
    }
}

void JpegSegmentFilter::segment(int length, QByteArray& kept)
{
    const int content = length - 2;
    if (content < 0) {
        end(); // broken
        return;
    }
    if (!work(kSegmentWork))
        return;
    if (isFrame(m_marker) || m_marker == kStartOfScan) {
        if (content == 0) {
            end(); // a header of nothing: broken
            return;
        }
        m_step = isFrame(m_marker) ? Step::FrameHeader : Step::ScanHeader;
        gather(content);
    } else if (m_marker == kJfif || m_marker == kAdobe) {
        const int head = qMin(content, kAppStartKept);
        m_appRest = content - head;
        if (head == 0) {
            appendSegmentStart(kept, m_marker, 0);
            seek();
            return;
        }
        m_step = Step::AppStart;
        gather(head);
    } else {
        m_step = Step::Segment;
        if (isDroppedApp(m_marker)) {
            if (work(droppedWork(content)))
                drop(content);
        } else if (work(content / kKeptBytesPerUnit)) {
            appendSegmentStart(kept, m_marker, content);
            pass(content);
        }
    }
}

bool JpegSegmentFilter::frameHeader(const QByteArray& piece)
{
    // Precision, height, width, components, then each component's
    // identifier, sampling and table.
    if (piece.size() < 6)
        return true;
    const auto* bytes = reinterpret_cast<const uchar*>(piece.constData());
    const int components = bytes[5];
    if (components > kMostFrameComponents)
        return false;
    m_frame.marker = m_marker;
    m_frame.size = QSize(qFromBigEndian<quint16>(bytes + 3), qFromBigEndian<quint16>(bytes + 1));
    for (int i = 0; i < components && 6 + 3 * i + 3 <= piece.size(); ++i) {
        const uchar* component = bytes + 6 + 3 * i;
        m_frame.components.append({component[0], component[1] >> 4, component[1] & 0x0f});
    }
    return true;
}

void JpegSegmentFilter::scanHeader(const QByteArray& piece, QByteArray& kept)
{
    // The number of components, then each one's identifier and tables, then
    // the band of coefficients: its first and last, and the bits of their
    // successive approximation (high, low).
    const auto* bytes = reinterpret_cast<const uchar*>(piece.constData());
    const int components = bytes[0];
    if (components < 1 || components > kMostScanComponents) {
        end(); // a scan its reader fails
        return;
    }
    qint64 blocks = 0;
    for (int i = 0; i < components && 1 + 2 * i < piece.size(); ++i) {
        for (const Frame::Component& component : m_frame.components) {
            if (component.id == bytes[1 + 2 * i])
                blocks = PictureArithmetic::total({blocks, componentBlocks(m_frame, component)});
        }
    }
    const int band = 1 + 2 * components;
    // A header too short for its band: counted as the costliest band (a
    // refinement of every AC coefficient in Huffman codes, a first scan of
    // them in arithmetic codes), and the most tables.
    const bool told = band + 3 <= piece.size();
    const int first = told ? bytes[band] : 1;
    const int high = told ? bytes[band + 2] >> 4 : isHuffmanCoded(m_frame.marker) ? 1 : 0;
    m_scanWork = told ? scanWork(m_frame.marker, first, bytes[band + 1], high)
                      : scanWork(m_frame.marker, first, 64, high);
    const qint64 tables = told ? scanTables(m_frame.marker, components, first, high) : 2 * qint64(components);
    using PictureArithmetic::product;
    using PictureArithmetic::total;
    const qint64 scan = total({kScanWork, product(tables, kScanTableWork)});
    if (!work(total({scan, product(blocks, m_scanWork.perBlock)}),
              total({scan, product(blocks, m_scanWork.perBlockAtWorst)})))
        return;
    if (++m_scans == 1)
        m_frame.firstScanComponents = components;
    appendSegmentStart(kept, m_marker, piece.size());
    kept += piece;
    codedData();
}

void JpegSegmentFilter::codedData()
{
    m_step = Step::Coded;
    pass(-1, true);
}
