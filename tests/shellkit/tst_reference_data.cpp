// Provinces and cities from the compiled-in file, project types and jobs.
#include "DataDefine.h"
#include "details/LocationTable.h"

#include "MessageCapture.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

#include <QFile>

#include <ostream>

// gtest looks for a PrintTo overload beside the printed type, so at global scope next to QString
// this makes failing comparisons print the text quoted as UTF-8.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

TEST(ReferenceData, ProvincesComeInTheirOrderWithTheirCities)
{
    // The expected list is in the file's order, not sorted, and it is split on single spaces, so a
    // doubled space would add an empty province name.
    const QStringList expected = QStringLiteral(
        "北京 上海 天津 重庆 浙江 广东 江苏 山东 福建 安徽 四川 湖北 河北 云南 黑龙江 吉林 辽宁 海南 "
        "湖南 河南 贵州 江西 广西 陕西 山西 青海 宁夏 甘肃 西藏 内蒙古 新疆 台湾 香港 澳门").split(' ');
    EXPECT_EQ(DataDefine::provinces(), expected);
    // Every province must list at least one city and no empty city name; SCOPED_TRACE puts the
    // province into any failure inside the loop.
    for (const QString& province : expected) {
        SCOPED_TRACE(province.toStdString());
        const QStringList cities = DataDefine::cities(province);
        EXPECT_FALSE(cities.isEmpty());
        EXPECT_FALSE(cities.contains(QString()));
    }
    const QStringList beijing = DataDefine::cities(QStringLiteral("北京"));
    // ASSERT and not EXPECT, because first() and last() on a shorter or empty list would be
    // undefined.
    ASSERT_EQ(beijing.size(), 16);
    EXPECT_EQ(beijing.first(), QStringLiteral("昌平"));
    EXPECT_EQ(beijing.last(), QStringLiteral("延庆"));
    // The two single-city provinces list themselves as their only city.
    EXPECT_EQ(DataDefine::cities(QStringLiteral("香港")), QStringList{QStringLiteral("香港")});
    EXPECT_EQ(DataDefine::cities(QStringLiteral("澳门")), QStringList{QStringLiteral("澳门")});
    // Lookup is by the exact name: the same name with a suffix finds nothing and gives an empty
    // list, not an error.
    EXPECT_TRUE(DataDefine::cities(QStringLiteral("北京市")).isEmpty());
}

// The shipped file itself: its size, its line ends and its count of cities.
TEST(ReferenceData, TheProvinceFileHoldsEveryCityInItsShippedForm)
{
    // The ":/" path reads the Qt resource compiled into the binary, so these checks cover the
    // shipped bytes and not a file on disk.
    QFile file(QStringLiteral(":/data/Resources/data/province_data.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The exact byte count pins the shipped file: any edit to the XML, whitespace included, has to
    // update this number.
    EXPECT_EQ(bytes.size(), 12974);
    EXPECT_FALSE(bytes.startsWith("<?xml")) << "no declaration";
    // Together the two counts require CRLF on every line: equal "\r\n" and '\n' counts rule out a
    // bare LF, and equal '\r' and '\n' counts rule out a bare CR.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "a line that ends without CR";
    EXPECT_EQ(bytes.count('\r'), bytes.count('\n')) << "a CR without LF";

    int cities = 0;
    for (const QString& province : DataDefine::provinces()) {
        QStringList names = DataDefine::cities(province);
        // removeDuplicates returns how many it dropped, so 0 means no city repeats within one
        // province; the same name in two provinces is still counted twice.
        EXPECT_EQ(names.removeDuplicates(), 0) << province.toStdString();
        cities += names.size();
    }
    EXPECT_EQ(DataDefine::provinces().size(), 34);
    // The total adds each province's list, e.g. the 16 Beijing cities checked above, and must come
    // to 472.
    EXPECT_EQ(cities, 472);
}

TEST(ReferenceData, ProjectTypesAndJobs)
{
    // This check has to come before projectTypes() in this test: after the map has been built, the
    // same call returns a name and this expectation would fail.
    EXPECT_EQ(DataDefine::projectTypeName(3), QString()) << "the map is built on first use";
    const QMap<int, QString>& types = DataDefine::projectTypes();
    // QMap keys come sorted, so this pins exactly the keys 1 to 8 with no gap.
    EXPECT_EQ(types.keys(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(DataDefine::projectTypeName(1), QStringLiteral("建筑工程"));
    EXPECT_EQ(DataDefine::projectTypeName(3), QStringLiteral("电力工程"));
    EXPECT_EQ(DataDefine::projectTypeName(8), QStringLiteral("其他"));
    // Keys outside 1..8, here 0 and 9, give an empty string and not an error.
    EXPECT_EQ(DataDefine::projectTypeName(0), QString());
    EXPECT_EQ(DataDefine::projectTypeName(9), QString());
    EXPECT_EQ(DataDefine::jobs(), QStringLiteral("项目总工 项目经理 生产经理 商务经理 技术员 施工员 安全员 质量员 其他").split(' '));
}

// One XML input, with the provinces LocationTable should report in their order and, index for
// index, the cities of each.
struct XmlCase
{
    const char* name;
    const char* xml;
    QStringList provinces;
    // cities[i] belongs to provinces[i]; the two lists must be the same length, or the loop in the
    // test reads past the end of cities.
    QList<QStringList> cities; // per province
};

TEST(ReferenceData, ReadsTheStructureOfAnyProvinceFile)
{
    // Taken together, the cases set the loader's rules: only nesting and the name attribute count,
    // a repeated province name keeps its first entry, a nameless province drops its cities, and
    // cities keep empty and repeated names.
    const XmlCase cases[] = {
        {"a province without cities", "<root><province name=\"A\"/><province name=\"B\"><city name=\"b1\"/></province></root>",
         {"A", "B"}, {{}, {"b1"}}},
        {"the first of two provinces of one name", "<root><p name=\"A\"><c name=\"a1\"/></p><p name=\"A\"><c name=\"a2\"/></p></root>",
         {"A"}, {{"a1"}}},
        {"a province without a name is skipped with its cities", "<root><p><c name=\"x\"/></p><p name=\"B\"><c name=\"b1\"/></p></root>",
         {"B"}, {{"b1"}}},
        {"cities keep empty names and repeats; text and comments are ignored",
         "<root>text<!-- note --><p name=\"A\" other=\"1\"><c name=\"a1\"/><c/><c name=\"a1\"/>more</p></root>",
         {"A"}, {{"a1", "", "a1"}}},
        {"element names do not matter", "<list><x name=\"甲\"><y name=\"乙\"/></x></list>", {"甲"}, {{"乙"}}},
    };
    // Every case writes the same file name in one temporary folder and overwrites the previous
    // one; a new LocationTable per case keeps results from adding up.
    TempProgramFolder folder;
    for (const XmlCase& c : cases) {
        SCOPED_TRACE(c.name);
        // ASSERT ends the loop if the write fails, so the previous case's file is never read as
        // this one's.
        ASSERT_TRUE(folder.writeFile("case.xml", c.xml));
        LocationTable table;
        table.load(folder.filePath("case.xml"));
        EXPECT_EQ(table.provinces(), c.provinces);
        for (int i = 0; i < c.provinces.size(); ++i)
            EXPECT_EQ(table.cities(c.provinces[i]), c.cities[i]);
    }
}

TEST(ReferenceData, LoadingAddsOnlyNewProvinces)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile("one.xml", "<root><p name=\"A\"><c name=\"a1\"/></p></root>"));
    ASSERT_TRUE(folder.writeFile("two.xml", "<root><p name=\"A\"><c name=\"other\"/></p><p name=\"B\"/></root>"));
    LocationTable table;
    // The second load adds province B but ignores the second file's entry for A, so A keeps only
    // the city from the first file.
    table.load(folder.filePath("one.xml"));
    table.load(folder.filePath("two.xml"));
    EXPECT_EQ(table.provinces(), (QStringList{"A", "B"}));
    EXPECT_EQ(table.cities("A"), QStringList{"a1"});
}

TEST(ReferenceData, BrokenOrMissingFilesAddNothingAndSayWhy)
{
    TempProgramFolder folder;
    ASSERT_TRUE(folder.writeFile("broken.xml", "<root><p name=\"A\"></root>"));
    // The capture is created before the loads, so it receives the messages they log.
    MessageCapture messages;
    LocationTable table;
    table.load(folder.filePath("broken.xml"));
    EXPECT_TRUE(table.provinces().isEmpty());
    // Only the message up to the column is matched; the column number itself is not checked.
    EXPECT_TRUE(messages.contains(QStringLiteral("Parse error at line 1, column ")));

    // A path that does not exist also leaves the table empty, and the logged message names
    // province_data.xml whatever path was passed.
    table.load(folder.filePath("missing.xml"));
    EXPECT_TRUE(table.provinces().isEmpty());
    EXPECT_TRUE(messages.contains(QStringLiteral("failed to open province_data.xml")));
}

} // namespace
