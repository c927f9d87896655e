#include "LocalCodePage.h"

#include <QString>
#include <QTextCodec>
#include <gtest/gtest.h>

#include <string>

namespace {

// What the locale's codec makes of the text after Qt's decoding.
QByteArray throughQt(const std::string& text)
{
    return QTextCodec::codecForLocale()->fromUnicode(QString::fromStdString(text));
}

struct Case
{
    const char* what;
    std::string bytes;
};

const Case kCases[] = {
    {"empty", ""},
    {"ASCII", "T-1-42"},
    {"Chinese", "滨江花园 二期 钢筋绑扎与验收"},
    {"four-byte character", "\xF0\x9F\x8F\x97 crane"},
    {"last code point", "\xF4\x8F\xBF\xBF"},
    {"noncharacter", "a\xEF\xBF\xBE" "b"},
    {"NUL inside", std::string("ab\0cd", 5)},
    {"byte order mark at the start", "\xEF\xBB\xBFname"},
    {"byte order mark inside", "name\xEF\xBB\xBF"},
    {"stray continuation byte", "a\x80" "b"},
    {"overlong two bytes", "\xC0\xAF"},
    {"overlong three bytes", "\xE0\x80\xAF"},
    {"overlong four bytes", "\xF0\x80\x80\xAF"},
    {"surrogate", "\xED\xA0\x80"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
    {"lead byte F5", "\xF5\x80\x80\x80"},
    {"cut at the end", "工\xE5\xB7"},
    {"cut by ASCII", "\xE5\xB7x"},
    {"GBK bytes", "\xCD\xF5\xB9\xA4"},
};

class LocalCodePageTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        m_saved = QTextCodec::codecForLocale();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName(GetParam()));
        m_utf8 = QTextCodec::codecForLocale()->mibEnum() == 106;
    }
    void TearDown() override { QTextCodec::setCodecForLocale(m_saved); }

    bool m_utf8 = false;

private:
    QTextCodec* m_saved = nullptr;
};

TEST_P(LocalCodePageTest, GivesWhatTheLocalesCodecMakesOfTheDecodedText)
{
    for (const Case& item : kCases) {
        SCOPED_TRACE(item.what);
        const QByteArray expected = throughQt(item.bytes);
        EXPECT_EQ(toLocalCodePage(item.bytes), expected);
        const bool same = expected == QByteArray::fromStdString(item.bytes);
        if (isInLocalCodePage(item.bytes))
            EXPECT_TRUE(same) << "a text the codec changes is not taken as it is";
        else if (m_utf8)
            EXPECT_FALSE(same) << "a UTF-8 locale takes well-formed text as it is";
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, LocalCodePageTest, ::testing::Values("UTF-8", "GB18030"));

} // namespace
