/*
 * Grows a malloc'd character buffer and appends SQL text, names, numbers and literals to it. Every
 * write first calls Reserve with an upper bound for its bytes. Reserve keeps that much room plus
 * one spare byte, which C_Str uses for the terminating NUL; the writes themselves never terminate
 * the text. Numbers are written digit by digit into the reserved room and then reversed in place,
 * with doubles and floats going through fixedText. WriteLiteral picks the writer for a VarData by
 * its type tag, quoting text and switching to a hexadecimal literal when the text holds a NUL.
 */
#include "SqlFormatter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace ostrel {

namespace {

// Reserve grows by the current capacity clamped to this range, or by the requested length if that
// is larger.
constexpr int kMinGrowth = 100;
constexpr int kMaxGrowth = 10240;

// Room asked for before a number's digits are written.
constexpr int kRoomChar = 1;
// Three digits cover any unsigned char.
constexpr int kRoomUChar = 3;
// Five digits cover any unsigned short.
constexpr int kRoomUShort = 8;
// Ten digits and a sign cover any 32-bit value.
constexpr int kRoomInt = 16;
// Twenty digits of a 64-bit value plus a sign fit; float text also fits within this room.
constexpr int kRoomLong = 24;
// Double text needs at most ten whole digits, a point, nine decimals and a sign, or the %e text of
// up to 31 bytes.
constexpr int kRoomDouble = 32;

} // namespace

SqlFormatter::SqlFormatter(int initialCapacity)
{
    // At least one byte, so the terminator always fits.
    m_capacity = std::max(initialCapacity, 1);
    m_storage = static_cast<char*>(std::malloc(static_cast<size_t>(m_capacity)));
    if (!m_storage)
        throw std::bad_alloc();
    m_storage[0] = '\0';
}

SqlFormatter::~SqlFormatter()
{
    std::free(m_storage);
}

void SqlFormatter::Reserve(int length)
{
    // The room check counts the spare terminator byte, which keeps m_used below m_capacity.
    if (m_capacity - m_used - 1 >= length)
        return;
    // Example: capacity 50, used 45, length 10 leaves 4 free bytes; step is min(max(50, 100),
    // 10240) = 100, so the new capacity is 151. A capacity of 20000 grows by 10240.
    int step = std::min(std::max(m_capacity, kMinGrowth), kMaxGrowth);
    step = std::max(step, length);
    const long long grown = static_cast<long long>(m_capacity) + step + 1;
    // Sizes beyond the int range throw bad_alloc instead of wrapping.
    if (grown > std::numeric_limits<int>::max())
        throw std::bad_alloc();
    char* storage = static_cast<char*>(std::malloc(static_cast<size_t>(grown)));
    if (!storage)
        throw std::bad_alloc();
    // The written bytes and the byte after them move over.
    std::memcpy(storage, m_storage, static_cast<size_t>(m_used) + 1);
    std::free(m_storage);
    m_storage = storage;
    m_capacity = static_cast<int>(grown);
}

SqlFormatter& SqlFormatter::Append(const char* bytes, int length)
{
    // Zero or negative lengths write nothing and do not grow the buffer.
    if (length <= 0)
        return *this;
    Reserve(length);
    std::memcpy(m_storage + m_used, bytes, static_cast<size_t>(length));
    m_used += length;
    return *this;
}

const char* SqlFormatter::C_Str()
{
    // Writes never add the terminator, so it is placed here; Reserve's spare byte keeps this index
    // inside the buffer.
    m_storage[m_used] = '\0';
    return m_storage;
}

SqlFormatter& SqlFormatter::operator<<(char value)
{
    Reserve(kRoomChar);
    m_storage[m_used++] = value;
    return *this;
}

// Digits least significant first, the sign after them, then reversed in place.
template <class Unsigned>
void SqlFormatter::putUnsigned(Unsigned magnitude, bool negative, int room)
{
    // room must cover every digit plus a sign. Example: -305 arrives as magnitude 305 with
    // negative set, is written as 5, 0, 3, '-' and is reversed to -305.
    Reserve(room);
    char* first = m_storage + m_used;
    char* out = first;
    do {
        *out++ = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        *out++ = '-';
    std::reverse(first, out);
    m_used += static_cast<int>(out - first);
}

SqlFormatter& SqlFormatter::operator<<(unsigned char value)
{
    putUnsigned(static_cast<unsigned>(value), false, kRoomUChar);
    return *this;
}

SqlFormatter& SqlFormatter::operator<<(unsigned short value)
{
    putUnsigned(static_cast<unsigned>(value), false, kRoomUShort);
    return *this;
}

SqlFormatter& SqlFormatter::operator<<(int value)
{
    // The magnitude in unsigned arithmetic covers the most negative value too.
    const unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    // For the most negative int, 0u minus 2147483648u yields 2147483648, which is printed after a
    // minus sign.
    putUnsigned(magnitude, value < 0, kRoomInt);
    return *this;
}

SqlFormatter& SqlFormatter::operator<<(unsigned int value)
{
    putUnsigned(value, false, kRoomInt);
    return *this;
}

SqlFormatter& SqlFormatter::operator<<(unsigned long value)
{
    putUnsigned(value, false, kRoomLong);
    return *this;
}

SqlFormatter& SqlFormatter::operator<<(DBInt64 value)
{
    using U = unsigned long long;
    // The same unsigned negation handles the most negative 64-bit value.
    const U magnitude = value < 0 ? U(0) - static_cast<U>(value) : static_cast<U>(value);
    putUnsigned(magnitude, value < 0, kRoomLong);
    return *this;
}

SqlFormatter& SqlFormatter::operator<<(const char* text)
{
    // text must be NUL terminated, since its length comes from strlen.
    return Append(text, static_cast<int>(std::strlen(text)));
}

SqlFormatter& SqlFormatter::operator<<(const std::string& text)
{
    return Append(text.data(), static_cast<int>(text.size()));
}

SqlFormatter& SqlFormatter::operator<<(double value)
{
    Reserve(kRoomDouble);
    putDoubleText(value);
    return *this;
}

SqlFormatter& SqlFormatter::operator<<(float value)
{
    Reserve(kRoomLong);
    putFloatText(value);
    return *this;
}

namespace {

// The fixed-point text of a number: at most `resolution` decimals, trailing
// zeros of the fraction dropped, the last digit rounded. Real is double or
// float, and all arithmetic is done in it. Writes into reserved room.
template <class Real>
int fixedText(char* out, Real value, int resolution)
{
    char* const first = out;
    if (std::isnan(value)) {
        std::memcpy(out, "nan", 3);
        return 3;
    }
    const bool negative = value < 0;
    const Real magnitude = negative ? -value : value;
    // Magnitudes above the int range, including infinity, are written in %e form and cut to 31
    // bytes.
    if (magnitude > Real(2147483647.0)) {
        char text[kRoomDouble];
        const int length = std::snprintf(text, sizeof text, "%e", static_cast<double>(value));
        const int kept = std::min(length, static_cast<int>(sizeof text) - 1);
        std::memcpy(out, text, static_cast<size_t>(kept));
        return kept;
    }

    unsigned long long pow10[10] = {1};
    for (int i = 1; i < 10; ++i)
        pow10[i] = pow10[i - 1] * 10;

    int whole = static_cast<int>(magnitude);
    const Real fraction = magnitude - static_cast<Real>(whole);

    // The number of significant decimals at the given resolution.
    long long c = static_cast<long long>(fraction * static_cast<Real>(pow10[resolution]));
    // Example at resolution 9: 0.0625 gives c = 62500000; each pass drops one digit position (mod
    // 1e8, 1e7, 1e6, 1e5), and c reaches 0 at prec = 4, the place of the last nonzero decimal.
    int prec = 0;
    while (c > 0) {
        ++prec;
        c = c % static_cast<long long>(pow10[resolution - prec]);
    }

    // t scales the fraction to prec digits, so 0.0625 * 10000 = 625; diff is the part below the
    // last kept digit and decides whether frac is rounded.
    const Real t = fraction * static_cast<Real>(pow10[prec]);
    unsigned frac = static_cast<unsigned>(t);
    const Real diff = t - static_cast<Real>(frac);
    if (diff > Real(0.5)) {
        ++frac;
        // When rounding up carries past prec digits, the fraction becomes 0 and the whole part
        // gains one.
        if (frac >= pow10[prec]) {
            frac = 0;
            ++whole;
        }
    } else if (diff == Real(0.5) && (frac == 0 || (frac & 1u))) {
        ++frac;
    }

    // prec 0 means no decimal was significant at this resolution, so no point or fraction is
    // written: 7.0 gives 7.
    if (prec == 0) {
        const Real rest = magnitude - static_cast<Real>(whole);
        if (rest > Real(0.5) || (rest == Real(0.5) && (whole & 1)))
            ++whole;
    } else {
        // The fraction from its last digit backwards: trailing zeros dropped,
        // then the leading zeros, then the point.
        int counter = prec;
        bool digitWritten = false;
        do {
            const char digit = static_cast<char>('0' + frac % 10);
            --counter;
            if (digit != '0' || digitWritten) {
                *out++ = digit;
                digitWritten = true;
            }
            frac /= 10;
        } while (frac != 0);
        // Pads the fraction's leading zeros. For 625 with prec 4, three digits are written and
        // counter is left at 1, so one '0' follows and the reversed text reads 0.0625.
        while (counter > 0) {
            *out++ = '0';
            --counter;
        }
        *out++ = '.';
    }

    // Whole digits and then the sign follow the reversed fraction, and one final reverse restores
    // reading order: -2.5 builds 5.2- and becomes -2.5.
    unsigned rest = static_cast<unsigned>(whole);
    do {
        *out++ = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative)
        *out++ = '-';
    std::reverse(first, out);
    return static_cast<int>(out - first);
}

} // namespace

void SqlFormatter::putDoubleText(double value)
{
    // The caller reserved kRoomDouble; doubles get at most nine decimals.
    m_used += fixedText<double>(m_storage + m_used, value, 9);
}

void SqlFormatter::putFloatText(float value)
{
    // Floats get at most five decimals, within the kRoomLong reserved by the caller.
    m_used += fixedText<float>(m_storage + m_used, value, 5);
}

SqlFormatter& SqlFormatter::operator<<(const DateTime&)
{
    return *this;
}

SqlFormatter& SqlFormatter::operator<<(const ISelectSqlData*)
{
    throw 1;
}

SqlFormatter& SqlFormatter::PutTable(const TableInfo&)
{
    throw 1;
}

SqlFormatter& SqlFormatter::PutName(const char* name)
{
    // Names are written bare, with no quoting.
    return *this << name;
}

SqlFormatter& SqlFormatter::operator<<(const PairFilterData& pair)
{
    // Field, operator and value go out back to back with no separators added here; a null value
    // leaves only the field and the operator.
    PutName(pair.field.c_str());
    *this << pair.op;
    if (pair.value)
        pair.value->Put(*this);
    return *this;
}

namespace {

// Writes the decimal digits of value at out; returns the end.
char* putDecimal(char* out, unsigned value)
{
    // Ten digits hold any 32-bit unsigned value; they are collected least significant first and
    // copied out in reverse.
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// At least two digits.
char* putTwoDigits(char* out, unsigned value)
{
    // Example: 7 becomes 07, while 12 stays 12.
    if (value < 10)
        *out++ = '0';
    return putDecimal(out, value);
}

// A text holding a NUL: the statement text ends at its first NUL, so the
// bytes go as a hexadecimal literal taken as text.
void putTextBytes(SqlFormatter& formatter, const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    // Each byte becomes two uppercase hex digits, so the two bytes 'a' and NUL give cast(x'6100'
    // as text).
    formatter << "cast(x'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const char pair[2] = {digits[byte >> 4], digits[byte & 0x0F]};
        formatter.Append(pair, 2);
    }
    formatter << "' as text)";
}

void putQuotedText(SqlFormatter& formatter, const std::string& text)
{
    if (text.find('\0') != std::string::npos) {
        putTextBytes(formatter, text);
        return;
    }
    formatter << '\'';
    size_t start = 0;
    // Each single quote is copied and then doubled, so O'Hara becomes 'O''Hara'.
    for (size_t quote = text.find('\''); quote != std::string::npos; quote = text.find('\'', start)) {
        formatter.Append(text.data() + start, static_cast<int>(quote + 1 - start));
        formatter << '\'';
        start = quote + 1;
    }
    formatter.Append(text.data() + start, static_cast<int>(text.size() - start));
    formatter << '\'';
}

} // namespace

SqlFormatter& WriteDateTimeText(SqlFormatter& formatter, const DateTime& value)
{
    // Written into a local buffer and appended once: a row of a sync binds
    // thousands of these. Each field fits its 16 bits, so at most 5 digits.
    char text[48];
    // The year is not padded; month, day, hour, minute and second get at least two digits.
    char* out = putDecimal(text, value.year);
    *out++ = '-';
    out = putTwoDigits(out, value.month);
    *out++ = '-';
    out = putTwoDigits(out, value.day);
    *out++ = ' ';
    out = putTwoDigits(out, value.hour);
    *out++ = ':';
    out = putTwoDigits(out, value.minute);
    *out++ = ':';
    out = putTwoDigits(out, value.second);
    // Milliseconds are padded to three digits, so 5 gives .005, and they are left out entirely
    // when zero.
    if (value.milliseconds != 0) {
        *out++ = '.';
        if (value.milliseconds < 10)
            *out++ = '0';
        if (value.milliseconds < 100)
            *out++ = '0';
        out = putDecimal(out, value.milliseconds);
    }
    return formatter.Append(text, static_cast<int>(out - text));
}

SqlFormatter& WriteLiteral(SqlFormatter& formatter, const VarData& value)
{
    // Each case reads the payload as the type its tag names.
    switch (value.type) {
    case VarInt:
        return formatter << value.As<int>();
    case VarUInt:
        return formatter << value.As<unsigned int>();
    case VarULong:
        return formatter << value.As<unsigned long>();
    case VarDouble:
        return formatter << value.As<double>();
    case VarFloat:
        return formatter << value.As<float>();
    case VarText:
        putQuotedText(formatter, value.text);
        return formatter;
    case VarInt64:
        return formatter << value.As<DBInt64>();
    case VarDateTime:
        // Date values go through the DateTime operator, so their text depends on the formatter's
        // type.
        return formatter << value.payload.dt;
    case VarBool:
        // A bool is written as the number held in its first payload byte.
        return formatter << static_cast<unsigned short>(value.payload.raw[0]);
    case VarNull:
        return formatter << "null";
    // Any other tag writes nothing.
    default: // unset, two words
        return formatter;
    }
}

} // namespace ostrel
