// The property text, and loading a driver library (with fake drivers).
#include "DBDriver.h"
#include "DBDriverLoader.h"
#include "DBProperty.h"
#include "TempProgramFolder.h"
#include "ThreadWaits.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QScopeGuard>

#include <atomic>
#include <memory>
#include <thread>

#include <dlfcn.h>

using namespace ostrel;

// The cases fix the parsing rules. For a repeated key the first value wins (a=1, not 3). A value
// runs from the first '=' to the next ';', so "k=x=y" gives "x=y". An empty value is kept. Keys
// are matched with case, and a piece without '=' is skipped.
TEST(DBCfg, ParsesPropertyText)
{
    const struct {
        const char* text;
        std::vector<std::pair<std::string, std::string>> pairs;
        std::vector<std::string> missing;
    } cases[] = {
        {"b=2;a=1;a=3", {{"a", "1"}, {"b", "2"}}, {}},
        {"k=x=y", {{"k", "x=y"}}, {}},
        {"DBDir=/p/UserData/u;Schema=data;Type=sqlite;",
         {{"DBDir", "/p/UserData/u"}, {"Schema", "data"}, {"Type", "sqlite"}},
         {}},
        {"e=;f=1", {{"e", ""}, {"f", "1"}}, {}},
        // The first ';' starts a piece, the second ends it: ";" names nothing.
        {";;a=1;", {{"a", "1"}}, {";;a", ";"}},
        {"Type=x;type=y", {{"Type", "x"}, {"type", "y"}}, {"TYPE"}},
        {"noequals;a=1", {{"a", "1"}}, {"noequals"}},
    };
    for (const auto& c : cases) {
        DBCfg cfg;
        EXPECT_EQ(cfg.Parse(c.text), 0) << c.text;
        for (const auto& pair : c.pairs) {
            EXPECT_TRUE(cfg.HasKey(pair.first.c_str())) << c.text << " " << pair.first;
            EXPECT_EQ(cfg.GetString(pair.first.c_str(), "?"), pair.second) << c.text;
        }
        for (const std::string& key : c.missing) {
            EXPECT_FALSE(cfg.HasKey(key.c_str())) << c.text << " " << key;
            EXPECT_STREQ(cfg.GetString(key.c_str(), "dflt"), "dflt");
        }
    }
    // Only empty or null text makes Parse return 1. Every case above returns 0, even where pieces
    // were skipped.
    DBCfg empty;
    EXPECT_EQ(empty.Parse(""), 1);
    EXPECT_EQ(empty.Parse(nullptr), 1);
}

// The default comes back only when the key is absent. A present value is read from its start, so
// leading spaces are skipped and trailing text is ignored, and a value with no number at its
// start, even an empty one, reads as 0.
TEST(DBCfg, NumbersReadAsTheCFunctionsDo)
{
    DBCfg cfg;
    cfg.Parse("n= 42abc;neg=-7;word=abc;d=2.5x;dw=x1;e=");
    EXPECT_EQ(cfg.GetInt("n", 9), 42);
    EXPECT_EQ(cfg.GetInt("neg", 9), -7);
    EXPECT_EQ(cfg.GetInt("word", 9), 0) << "a value not starting with a number is 0, not the default";
    EXPECT_EQ(cfg.GetInt("e", 9), 0);
    EXPECT_EQ(cfg.GetInt("none", 9), 9);
    EXPECT_DOUBLE_EQ(cfg.GetDouble("d", 1.0), 2.5);
    EXPECT_DOUBLE_EQ(cfg.GetDouble("dw", 1.0), 0.0);
    EXPECT_DOUBLE_EQ(cfg.GetDouble("none", 1.5), 1.5);
}

// Set on an existing key replaces its value ("old" becomes "data"). ToString sorts the keys by
// bytes, so 'D' < 'S' < 'T', and ends each pair with ';'.
TEST(DBCfgString, WritesKeysInByteOrder)
{
    DBCfgString text;
    text.Set("Type", "sqlite");
    text.Set("Schema", "old");
    text.Set("DBDir", "/p/UserData/u");
    text.Set("Schema", "data");
    EXPECT_EQ(text.ToString(), "DBDir=/p/UserData/u;Schema=data;Type=sqlite;");
}

namespace {

// Every test gets its own program folder. The environment variable names the log file the fake
// driver appends to, and TearDown removes it so later tests do not write into this folder.
class DriverLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        logPath = folder.filePath(QStringLiteral("driver.log"));
        qputenv("KX_FAKE_DRIVER_LOG", QFile::encodeName(logPath));
    }
    void TearDown() override { qunsetenv("KX_FAKE_DRIVER_LOG"); }

    // Puts a fake driver into DBDrivers/ and names it for "fake".
    void install(const char* builtFile, const QString& asName = QStringLiteral("libfake.so"))
    {
        const QString target = folder.filePath(QStringLiteral("DBDrivers/") + asName);
        // QFile::copy does not overwrite an existing file, so a driver from an earlier install is
        // removed first.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(builtFile), target)) << builtFile;
        // The list maps the engine type "fake" to the file name under [Drivers], which the loader
        // looks for in DBDrivers/.
        ASSERT_TRUE(folder.writeFile(QStringLiteral("DBDrivers/DBDrivers.ini"),
                                     "[Drivers]\nfake=" + asName.toUtf8() + "\n"));
    }
    QByteArray log() const
    {
        QFile file(logPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool loaded(const QString& name = QStringLiteral("libfake.so")) const
    {
        const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("DBDrivers/") + name));
        // With RTLD_NOLOAD, dlopen gives a handle only if the library is already in the process
        // and never loads it. The extra reference is dropped at once, so the check leaves the load
        // count as it was.
        void* handle = dlopen(path.constData(), RTLD_NOW | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle != nullptr;
    }

    TempProgramFolder folder;
    QString logPath;
};

} // namespace

// The log shows the loader's order: make the factory, call Init with a null property even though
// property text was given, then Uninit and Release on Unload. The second Unload adds nothing to
// the log.
TEST_F(DriverLoaderTest, LoadsAndUnloadsInOrder)
{
    install(FAKE_DRIVER_OK);
    DBDriverLoader loader;
    EXPECT_EQ(loader.Init("Type=fake;DBDir=/x;"), 0);
    ASSERT_NE(loader.Factory(), nullptr);
    ASSERT_NE(loader.Property(), nullptr);
    EXPECT_STREQ(loader.Property()->GetString("DBDir", ""), "/x");
    EXPECT_TRUE(loaded());
    loader.Unload();
    EXPECT_EQ(loader.Factory(), nullptr);
    EXPECT_EQ(loader.Property(), nullptr);
    EXPECT_FALSE(loaded());
    loader.Unload(); // nothing left to release
    EXPECT_EQ(log(), "MakeDBFactory\nInit(null)\nUninit\nRelease\n");
}

// The second Init first unloads the driver from the first call, and the destructor unloads the
// second one, so the log shows two complete cycles and the library ends unloaded.
TEST_F(DriverLoaderTest, ASecondInitUnloadsTheFirst)
{
    install(FAKE_DRIVER_OK);
    {
        DBDriverLoader loader;
        EXPECT_EQ(loader.Init("Type=fake;"), 0);
        EXPECT_EQ(loader.Init("Type=fake;"), 0);
    }
    EXPECT_FALSE(loaded());
    EXPECT_EQ(log(), "MakeDBFactory\nInit(null)\nUninit\nRelease\nMakeDBFactory\nInit(null)\nUninit\nRelease\n");
}

// Connections on other threads load and unload the driver at any moment: a
// load while the last user's unload is still under way must get a library
// that stays, not the one going away.
TEST_F(DriverLoaderTest, ALoadWaitsForAnUnloadUnderWay)
{
    // In this build, the library's teardown blocks until the file "<log>.go" exists, which keeps
    // the first unload stuck in the middle for as long as the test needs.
    install(FAKE_DRIVER_GATED_UNLOAD);
    auto first = std::make_unique<DBDriverLoader>();
    ASSERT_EQ(first->Init("Type=fake;"), 0);
    DBDriverLoader second;
    std::atomic<bool> loadEnded{false};
    std::atomic<int> loadedCode{-1};
    std::atomic<pid_t> loadingThread{0};
    std::thread unloading;
    std::thread loading;
    // Lets the library's teardown end, and both threads with it.
    auto endBoth = [&] {
        QFile gate(logPath + QStringLiteral(".go"));
        gate.open(QIODevice::WriteOnly);
        gate.close();
        for (std::thread* thread : {&unloading, &loading})
            if (thread->joinable())
                thread->join();
    };
    // The guard also runs on an early return from a failed ASSERT. A thread still joinable when it
    // is destroyed makes std::thread call std::terminate, and the unloading thread would otherwise
    // wait out its ten seconds.
    const auto endedAnyway = qScopeGuard(endBoth);  // also when the test fails on the way

    unloading = std::thread([&] { first->Unload(); });
    // "Teardown" in the log means the first loader is inside the library's unloading, the moment
    // the second load has to respect.
    ASSERT_TRUE(waitUntil([&] { return log().contains("Teardown"); })) << "the unload is under way";
    loading = std::thread([&] {
        // The id is published before Init so the main thread can check whether this thread is
        // blocked.
        loadingThread = currentThreadId();
        loadedCode = second.Init("Type=fake;");
        loadEnded = true;
    });
    // The wait ends either when the load finishes, which is a failure, or when the loading thread
    // is seen waiting on a lock, the expected outcome.
    EXPECT_TRUE(waitUntil([&] { return loadEnded || (loadingThread && threadWaitsOnLock(loadingThread)); }));
    EXPECT_FALSE(loadEnded) << "the load went on while the library was being unloaded";

    // Opening the gate lets the teardown finish. The blocked load then goes on and must succeed
    // with a freshly loaded library that stays after the old one is gone.
    endBoth();
    EXPECT_EQ(loadedCode, 0);
    EXPECT_NE(second.Factory(), nullptr);
    EXPECT_TRUE(loaded());
    second.Unload();
    EXPECT_FALSE(loaded());
}

// Each case has its own file and engine type, so a library one case leaves behind cannot change
// another case's result. The "Init fails" log shows that Uninit and Release still run after a
// failed Init, while a null factory gets no further calls.
TEST_F(DriverLoaderTest, ResultCodes)
{
    const struct {
        const char* name;
        const char* built; // null: a file that is not a library
        const char* text;
        int code;
        const char* logged;
    } cases[] = {
        {"empty property text", FAKE_DRIVER_OK, "", 1, ""},
        {"no engine type", FAKE_DRIVER_OK, "DBDir=/x;", 1, ""},
        {"engine not in the list", FAKE_DRIVER_OK, "Type=sqlite;", 1, ""},
        {"not a library", nullptr, "Type=fake;", 12, ""},
        {"no MakeDBFactory", FAKE_DRIVER_NO_EXPORT, "Type=fake;", 13, ""},
        {"null factory", FAKE_DRIVER_NULL_FACTORY, "Type=fake;", 2, "MakeDBFactory(null)\n"},
        {"Init fails", FAKE_DRIVER_INIT_FAILS, "Type=fake;", 5, "MakeDBFactory\nInit(null)\nUninit\nRelease\n"},
    };
    // One list names every case's driver under its own engine type (fake0, ...).
    QByteArray list = "[Drivers]\n";
    for (const auto& c : cases) {
        // The index is the case's position in the array, which is also the number in its file name
        // and engine type.
        const int index = int(&c - cases);
        const QString name = QStringLiteral("lib%1.so").arg(index);
        if (c.built)
            ASSERT_TRUE(QFile::copy(QString::fromUtf8(c.built), folder.filePath(QStringLiteral("DBDrivers/") + name)));
        else
            ASSERT_TRUE(folder.writeFile(QStringLiteral("DBDrivers/") + name, "not a library\n"));
        list += QStringLiteral("fake%1=%2\n").arg(index).arg(name).toUtf8();
    }
    ASSERT_TRUE(folder.writeFile(QStringLiteral("DBDrivers/DBDrivers.ini"), list));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int index = int(&c - cases);
        // Removing the log gives each case only its own lines to compare.
        QFile::remove(logPath);
        // For index 3, "Type=fake;" becomes "Type=fake3;". Texts without "Type=fake" stay as they
        // are, which is what the first three cases need.
        const QByteArray text = QByteArray(c.text).replace("Type=fake", "Type=fake" + QByteArray::number(index));
        DBDriverLoader loader;
        EXPECT_EQ(loader.Init(text.constData()), c.code);
        EXPECT_EQ(loader.Factory(), nullptr);
        EXPECT_EQ(loader.Property(), nullptr);
        EXPECT_FALSE(loaded(QStringLiteral("lib%1.so").arg(index))) << "a failed load leaves the library unloaded";
        EXPECT_EQ(log(), c.logged);
    }
}

// The fresh folder has no DBDrivers.ini, so the first Init fails with 1. A listed file that does
// not exist gives 12, the same code as a file that is not a library. FindDriverFile returns the
// listed name unchecked and an empty string for an empty type.
TEST_F(DriverLoaderTest, MissingListOrFile)
{
    DBDriverLoader loader;
    EXPECT_EQ(loader.Init("Type=fake;"), 1) << "no DBDrivers.ini";
    ASSERT_TRUE(folder.writeFile(QStringLiteral("DBDrivers/DBDrivers.ini"), "[Drivers]\nfake=libabsent.so\n"));
    EXPECT_EQ(loader.Init("Type=fake;"), 12) << "the named file is missing";
    EXPECT_EQ(DBDriverLoader::FindDriverFile("fake"), QStringLiteral("libabsent.so"));
    EXPECT_EQ(DBDriverLoader::FindDriverFile(""), QString());
}
