#pragma once

// JPEGs coded with arithmetic codes, which Qt's writer does not offer, made
// by libjpeg itself: photos as OrdinaryPhotos.h makes them, a JPEG coded
// again with arithmetic codes without loss (as jpegtran -arithmetic does;
// jpeg() makes one of any picture, sampled as cameras sample it), and
// pictures whose every
// block is the dearest its reader can be given. In YCbCr, the luma sampled
// 2 x 2 (4:2:0), as libjpeg writes by default, unless said otherwise.
// Header only; a program that includes it links Qt5::Gui and libjpeg
// (KXTestPictureBombs).

#include "OrdinaryPhotos.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <algorithm>
#include <cstdio> // before jpeglib.h, which uses FILE
#include <cstdlib>
#include <functional>
#include <vector>

#include <jpeglib.h>

namespace ArithmeticJpegs {

namespace detail {

// A compression into memory with arithmetic codes (or Huffman codes made
// for the picture), progressive or not, of quality; what libjpeg writes is
// handed to written().
class Compression
{
public:
    Compression(const QSize& size, int quality, bool progressive, bool arithmetic = true)
    {
        m_info.err = jpeg_std_error(&m_errors); // an error ends the program
        jpeg_create_compress(&m_info);
        jpeg_mem_dest(&m_info, &m_bytes, &m_size);
        m_info.image_width = JDIMENSION(size.width());
        m_info.image_height = JDIMENSION(size.height());
        m_info.input_components = 3;
        m_info.in_color_space = JCS_RGB;
        jpeg_set_defaults(&m_info);
        jpeg_set_quality(&m_info, quality, TRUE);
        m_info.arith_code = arithmetic ? TRUE : FALSE;
        m_info.optimize_coding = arithmetic ? FALSE : TRUE;
        if (progressive)
            jpeg_simple_progression(&m_info);
    }
    // Compresses picture, the luma sampled lumaSampling across and down.
    void compress(const QImage& picture, const QSize& lumaSampling)
    {
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
        m_info.comp_info[0].h_samp_factor = lumaSampling.width();
        m_info.comp_info[0].v_samp_factor = lumaSampling.height();
        jpeg_start_compress(&m_info, TRUE);
        while (m_info.next_scanline < m_info.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(m_info.next_scanline)));
            jpeg_write_scanlines(&m_info, &row, 1);
        }
        jpeg_finish_compress(&m_info);
    }
    ~Compression()
    {
        jpeg_destroy_compress(&m_info);
        std::free(m_bytes);
    }
    Compression(const Compression&) = delete;
    Compression& operator=(const Compression&) = delete;

    jpeg_compress_struct& info() { return m_info; }
    QByteArray written() const { return QByteArray(reinterpret_cast<const char*>(m_bytes), int(m_size)); }

private:
    jpeg_error_mgr m_errors{};
    jpeg_compress_struct m_info{};
    unsigned char* m_bytes = nullptr;
    unsigned long m_size = 0;
};

} // namespace detail

// OrdinaryPhotos::scene(size, noise) as a JPEG of quality with arithmetic
// codes, sequential or progressive (libjpeg's ten scans).
inline QByteArray photo(const QSize& size, int noise, int quality, bool progressive = false)
{
    detail::Compression compression(size, quality, progressive);
    compression.compress(OrdinaryPhotos::scene(size, noise), QSize(2, 2));
    return compression.written();
}

// picture as a camera writes it: a sequential JPEG of quality with Huffman
// codes made for it, its luma sampled lumaSampling across and down (2 x 2:
// 4:2:0; 2 x 1: 4:2:2, as many phones and cameras write; 1 x 1: 4:4:4).
inline QByteArray jpeg(const QImage& picture, int quality, const QSize& lumaSampling)
{
    detail::Compression compression(picture.size(), quality, false, false);
    compression.compress(picture, lumaSampling);
    return compression.written();
}

// The JPEG coded again with arithmetic codes, its coefficients as they are,
// as jpegtran -arithmetic codes it (one libjpeg cannot read ends the
// program, as any error here does).
inline QByteArray recoded(const QByteArray& jpeg)
{
    jpeg_error_mgr readErrors{};
    jpeg_decompress_struct reading{};
    reading.err = jpeg_std_error(&readErrors); // an error ends the program
    jpeg_create_decompress(&reading);
    jpeg_mem_src(&reading, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                 static_cast<unsigned long>(jpeg.size()));
    QByteArray out;
    if (jpeg_read_header(&reading, TRUE) == JPEG_HEADER_OK) {
        jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&reading);
        jpeg_error_mgr writeErrors{};
        jpeg_compress_struct writing{};
        writing.err = jpeg_std_error(&writeErrors);
        jpeg_create_compress(&writing);
        unsigned char* bytes = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&writing, &bytes, &size);
        jpeg_copy_critical_parameters(&reading, &writing);
        writing.arith_code = TRUE;
        jpeg_write_coefficients(&writing, coefficients);
        jpeg_finish_compress(&writing);
        jpeg_destroy_compress(&writing);
        out = QByteArray(reinterpret_cast<const char*>(bytes), int(size));
        std::free(bytes);
        jpeg_finish_decompress(&reading);
    }
    jpeg_destroy_decompress(&reading);
    return out;
}

// A sequential JPEG of size with arithmetic codes whose every block is the
// dearest for its reader: each AC coefficient 16,385 (15 decisions of its
// magnitude, 14 of its bits), each DC coefficient 0 or 16,385 in turn. Its
// statistics settle within a few blocks, after which its reader takes about
// 2,100 decisions a block, all of them foreseen, from about 9 bytes.
inline QByteArray dearestBlocks(const QSize& size)
{
    detail::Compression compression(size, 100, false);
    jpeg_compress_struct& info = compression.info();
    jpeg_set_colorspace(&info, JCS_YCbCr);
    // The blocks of each component, whole rows and columns of its units.
    std::vector<jvirt_barray_ptr> arrays(size_t(info.num_components));
    std::vector<JDIMENSION> across(arrays.size()), down(arrays.size());
    const int most = info.comp_info[0].h_samp_factor; // the luma's, 2 both ways
    for (size_t i = 0; i < arrays.size(); ++i) {
        const int sampling = info.comp_info[i].h_samp_factor;
        const auto blocks = [&](int side) {
            const long samples = (long(side) * sampling + most - 1) / most;
            return JDIMENSION(((samples + 7) / 8 + sampling - 1) / sampling * sampling);
        };
        across[i] = blocks(size.width());
        down[i] = blocks(size.height());
        arrays[i] = info.mem->request_virt_barray(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, TRUE,
                                                  across[i], down[i], JDIMENSION(sampling));
    }
    jpeg_write_coefficients(&info, arrays.data());
    for (size_t i = 0; i < arrays.size(); ++i) {
        for (JDIMENSION y = 0; y < down[i]; ++y) {
            JBLOCKARRAY row =
                info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info), arrays[i], y, 1, TRUE);
            for (JDIMENSION x = 0; x < across[i]; ++x) {
                std::fill(row[0][x] + 1, row[0][x] + 64, JCOEF(16385));
                row[0][x][0] = JCOEF(x % 2 == 0 ? 0 : 16385);
            }
        }
    }
    jpeg_finish_compress(&info);
    return compression.written();
}

} // namespace ArithmeticJpegs
