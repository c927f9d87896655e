// Layout scripts: what they see of their host, where they may come from, and
// how long they may run.
#include "helper/JSAble.h"
#include "helper/QtScriptHelper.h"
#include "details/ScriptFiles.h"

#include "MessageCapture.h"
#include "TempProgramFolder.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QScriptEngine>
#include <QThread>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class Host : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int spacing READ spacing)
public:
    Host()
    {
        setObjectName(QStringLiteral("host"));
        auto* child = new QObject(this);
        child->setObjectName(QStringLiteral("secret"));
    }
    int spacing() const { return 7; }

public slots:
    int twice(int value) { return 2 * value; }
};

// Whether the script's engine is free again after a stopped run. The caller
// waits for a stopped run to unwind only so long, which a loaded machine can
// outlast; the script is then passed over until the run has ended.
bool becomesFree(const QtScriptHelper& script)
{
    return waitUntil([&] { return !script.isBusy(); }, 60000);
}

class ScriptTest : public ::testing::Test
{
protected:
    // Writes a script below script/, owner-writable only.
    void writeScript(const QString& name, const QByteArray& text)
    {
        ASSERT_TRUE(folder.writeFile("script/" + name, text));
        QFile::setPermissions(folder.filePath("script/" + name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void SetUp() override
    {
        // Whatever the umask, the folders start closed to others.
        ::umask(022);
        ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
    }

    TempProgramFolder folder;
    Host host;
};

TEST_F(ScriptTest, FunctionsReachTheHostThroughThisButTopLevelCodeCannot)
{
    writeScript("home/reach.js", R"(
        var hostAtLoad = typeof mainWindow;
        ({ name: function () { return this.mainWindow.objectName; },
           pick: function (n) { switch (n) { case 1: return "one"; default: return "other"; } } })
    )");
    writeScript("home/toplevel.js", "mainWindow.objectName;\n({})");

    {
        JSAble able(QStringLiteral("home/reach.js"), &host);
        QtScriptHelper& script = able.scriptRunner();
        EXPECT_EQ(script.globalProperty("hostAtLoad").toString(), QStringLiteral("undefined"));
        EXPECT_EQ(script.call("name").toString(), QStringLiteral("host"));
        EXPECT_EQ(script.call("pick", 1).toString(), QStringLiteral("one"));
        // Read again for each call.
        host.setObjectName(QStringLiteral("renamed"));
        EXPECT_EQ(script.call("name").toString(), QStringLiteral("renamed"));
    }
    MessageCapture messages;
    JSAble failing(QStringLiteral("home/toplevel.js"), &host);
    EXPECT_TRUE(messages.contains(QStringLiteral("evaluate js file faield , fileName = ReferenceError")));
    EXPECT_TRUE(messages.contains(QStringLiteral("backtrace:")));
}

// The host is a plain object of values: none of its children, properties,
// slots or the object tree's functions reach the script.
TEST_F(ScriptTest, TheHostShowsValuesOnlyAndNothingThatReachesItsObjects)
{
    writeScript("reach.js", "({ type: function (what) { return typeof this.mainWindow[what]; } })");
    JSAble able(QStringLiteral("reach.js"), &host);
    const struct
    {
        const char* member;
        const char* type;
    } cases[] = {
        {"objectName", "string"},   {"secret", "undefined"},       {"deleteLater", "undefined"},
        {"findChild", "undefined"}, {"findChildren", "undefined"}, {"children", "undefined"},
        {"parent", "undefined"},    {"twice", "undefined"},        {"spacing", "undefined"},
        {"destroyed", "undefined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        EXPECT_EQ(able.scriptRunner().call("type", QScriptValueList() << QScriptValue(c.member)).toString(),
                  QLatin1String(c.type));
    }
}

// A call that throws gives an error value of the same name and message,
// whatever name the script gave it: a name such as "Number" or "Function"
// never makes the value a number or a function.
TEST_F(ScriptTest, AThrownErrorComesBackAsAnErrorWhateverItsName)
{
    writeScript("throws.js", "({ fail: function (name) { var e = new TypeError('七'); e.name = name; throw e; } })");
    JSAble able(QStringLiteral("throws.js"), &host);
    MessageCapture messages;
    for (const char* name : {"TypeError", "RangeError", "Number", "Function", "Date", ""}) {
        SCOPED_TRACE(name);
        const QScriptValue error = able.scriptRunner().call("fail", QScriptValueList() << QScriptValue(name));
        EXPECT_TRUE(error.isError());
        EXPECT_EQ(error.property(QStringLiteral("name")).toString(), QLatin1String(name));
        EXPECT_EQ(error.property(QStringLiteral("message")).toString(), QStringLiteral("七"));
    }
}

TEST_F(ScriptTest, UnknownNamesGiveInvalidValuesQuietly)
{
    writeScript("Home/HomeFrame.js", "var searchBoxSpacing = 12;\nvar scollAreaStyle = \"边框: 无\";\n({})");
    JSAble able(QStringLiteral("Home/HomeFrame.js"), &host);
    MessageCapture messages;
    EXPECT_EQ(able.scriptRunner().globalProperty("searchBoxSpacing").toInt32(), 12);
    EXPECT_EQ(able.scriptRunner().globalProperty("scollAreaStyle").toString(), QStringLiteral("边框: 无"));
    EXPECT_FALSE(able.scriptRunner().globalProperty("missing").isValid());
    EXPECT_FALSE(able.scriptRunner().call("missing").isValid());
    EXPECT_TRUE(messages.lines().isEmpty());

    // Without a file everything is invalid.
    JSAble none(QStringLiteral("nothing.js"), &host);
    EXPECT_FALSE(none.scriptRunner().globalProperty("searchBoxSpacing").isValid());
    EXPECT_FALSE(none.scriptRunner().call("reset", 3).isValid());
    EXPECT_EQ(none.scriptRunner().globalProperty("scollAreaStyle").toString(), QString());
}

TEST_F(ScriptTest, TheFolderIsFoundWhateverTheCaseOfItsName)
{
    writeScript("home/ProjectListView.js", "var found = 1;\n({})");
    for (const char* name : {"home/ProjectListView.js", "Home/ProjectListView.js", "HOME/projectlistview.js"}) {
        SCOPED_TRACE(name);
        JSAble able(QString::fromLatin1(name), &host);
        EXPECT_EQ(able.scriptRunner().globalProperty("found").toInt32(), 1);
    }
}

TEST_F(ScriptTest, OnlyFilesOfTheScriptFolderThatOthersCannotChangeRun)
{
    writeScript("ok.js", "var ran = 1;\n({})");
    writeScript("open.js", "var ran = 1;\n({})");
    ::chmod(QFile::encodeName(folder.filePath("script/open.js")).constData(), 0620);
    writeScript("shared/in.js", "var ran = 1;\n({})");
    ::chmod(QFile::encodeName(folder.filePath("script/shared")).constData(), 0757);
    ASSERT_TRUE(folder.writeFile("outside.js", "var ran = 1;\n({})"));
    ::chmod(QFile::encodeName(folder.filePath("outside.js")).constData(), 0600);
    ASSERT_EQ(::symlink(QFile::encodeName(folder.filePath("outside.js")).constData(),
                        QFile::encodeName(folder.filePath("script/link.js")).constData()), 0);
    ASSERT_EQ(::symlink("ok.js", QFile::encodeName(folder.filePath("script/inner.js")).constData()), 0);

    struct Case
    {
        const char* name;
        bool runs;
    };
    const Case cases[] = {
        {"ok.js", true},
        {"inner.js", true}, // a link that stays inside
        {"open.js", false},
        {"shared/in.js", false},
        {"../outside.js", false},
        {"sub/../../outside.js", false},
        {"link.js", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JSAble able(QString::fromLatin1(c.name), &host);
        EXPECT_EQ(able.scriptRunner().globalProperty("ran").isValid(), c.runs);
    }
    // An absolute path is refused too, even when it points into the folder.
    EXPECT_TRUE(ScriptFiles::resolve(folder.filePath("script/ok.js")).isEmpty());
    QtScriptHelper direct;
    EXPECT_FALSE(direct.load(folder.filePath("outside.js")));
    EXPECT_TRUE(direct.load(folder.filePath("script/ok.js")));
}

// The time limit leaves the script as written: each of these evaluates under
// it to what it evaluates to in a plain engine. They are the places where
// telling a block from an object literal, or a division from a regular
// expression, takes the whole grammar: after a label, a case, a statement
// without ";", a statement head's ")" or a block's "}"; object literals in a
// "for" head; a module that is the value of a block, loop or "try"; and the
// source text a function shows. The strings of the last lines hold what a
// misreading would change.
TEST_F(ScriptTest, ValidScriptsEvaluateUnderTheLimitAsWritten)
{
    const QString tail = QStringLiteral("\nvar trap = '/', t = ';{', u = \"}{x\";\n"
                                        "({ value: function () { return v + ' ' + t + u; } })");
    // A regular expression with a quote, then a string with a block's start.
    const QString probe = QStringLiteral("\n/'/.test(\"'\") && (v += \";{\");");
    const QString module = QStringLiteral("var m = ({ value: function () { return 'kept'; } });\n");
    struct Case
    {
        const char* name;
        QString script;
    };
    const Case cases[] = {
        {"label", "var v = 'a';\nfoo: { v += 'b' }" + probe + tail},
        {"case", "var v = 'a';\nswitch (1) { case 1: { v += 'b' }" + probe + " }" + tail},
        {"no semicolon", "var v = 'a', x\nx = 1\n{ v += x }" + probe + tail},
        {"regex after a head", "var v = 'a'; if (true)" + probe + tail},
        {"regex after a block", "var v = 'a';\nif (v) {}" + probe + tail},
        {"division", "var a = [6], n = 8, w = 3; var v = (n) / 2 / a[0] / {valueOf: function () { return 2; }} / w++ / n;"
                     + tail},
        {"for head", "var v = 0; for (var i = 0; {}.x; ) v = 9; for (var j = 0; {a: 3}.a > j; j++) v += j;" + tail},
        {"block value", module + "m;\n{}"},
        {"loop value", module + "m;\nfor (var i = 0; i < 2; i++) {}"},
        {"try value", module + "try { m } finally {}"},
        {"if value", module + "m;\nif (m) {}"},
        {"function source", "var v = String(function g(a) { if (a) { return {b: 1}; } }) + (function () {});" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QScriptEngine plain;
        const QScriptValue written = plain.evaluate(c.script);
        ASSERT_FALSE(plain.hasUncaughtException()) << written.toString().toStdString();
        const QString expected = written.property(QStringLiteral("value")).call(written).toString();

        writeScript("valid.js", c.script.toUtf8());
        QtScriptHelper script;
        EXPECT_TRUE(script.load(folder.filePath("script/valid.js")));
        EXPECT_EQ(script.call("value").toString().toStdString(), expected.toStdString());
    }
}

TEST_F(ScriptTest, AScriptThatRunsOnIsStopped)
{
    writeScript("loop.js", "var before = 1;\nwhile (true) {}\n");
    writeScript("calls.js", "({ spin: function () { for (;;) {} }, fine: function () { return 5; } })");
    MessageCapture messages;

    // None of these scripts ends by itself: each returns because it was stopped.
    QtScriptHelper loading;
    EXPECT_FALSE(loading.load(folder.filePath("script/loop.js")));
    EXPECT_TRUE(messages.contains(QStringLiteral("script stopped")));

    JSAble able(QStringLiteral("calls.js"), &host);
    messages.clear();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(able.scriptRunner().call("spin").isValid());
    EXPECT_GE(clock.elapsed(), QtScriptHelper::kTimeLimitMs);
    EXPECT_TRUE(messages.contains(QStringLiteral("script stopped")));
    // The engine works on afterwards.
    ASSERT_TRUE(becomesFree(able.scriptRunner()));
    EXPECT_EQ(able.scriptRunner().call("fine").toInt32(), 5);

    // Reading a value runs script code too: a getter of the module runs when
    // the function's name is read. Loading the script runs none of them.
    writeScript("getters.js", "({ get spin() { while (true) {} }, fine: function () { return 5; } })");
    messages.clear();
    QtScriptHelper withGetters;
    EXPECT_TRUE(withGetters.load(folder.filePath("script/getters.js")));
    EXPECT_FALSE(messages.contains(QStringLiteral("script stopped")));
    JSAble getters(QStringLiteral("getters.js"), &host);
    clock.restart();
    EXPECT_FALSE(getters.scriptRunner().call("spin").isValid());
    EXPECT_GE(clock.elapsed(), QtScriptHelper::kTimeLimitMs);
    EXPECT_TRUE(messages.contains(QStringLiteral("script stopped after 1000 ms: spin")));
    // Stopped, not left running: the engine is free again.
    ASSERT_TRUE(becomesFree(getters.scriptRunner()));
    EXPECT_EQ(getters.scriptRunner().call("fine").toInt32(), 5);

    // So can reading a global variable.
    writeScript("globals.js",
                "Object.defineProperty(this, 'searchBoxSpacing', { get: function () { while (true) {} } });\n"
                "var scollAreaStyle = 'plain';\n({})");
    JSAble globals(QStringLiteral("globals.js"), &host);
    messages.clear();
    EXPECT_FALSE(globals.scriptRunner().globalProperty("searchBoxSpacing").isValid());
    EXPECT_TRUE(messages.contains(QStringLiteral("script stopped")));
    ASSERT_TRUE(becomesFree(globals.scriptRunner()));
    EXPECT_EQ(globals.scriptRunner().globalProperty("scollAreaStyle").toString(), QStringLiteral("plain"));

    // Loops of every form, with and without a statement in them, also in a
    // function and in one that a built-in calls; and no loop of the script's
    // own but built-ins calling script functions some billion times, which
    // only the statements they run reach. Each is stopped at the limit, not
    // left running.
    for (const char* loop :
         {"while (true) {}", "for (;;) {}", "do {} while (1)", "while (true);", "while (true) { {} }",
          "for (var i = 0;; i++) {}", "var n = 0; while (n >= 0) { n++; }", "(function f() { for (;;); })()",
          "[2, 1].sort(function () { for (;;); })", "'ab'.replace(/a/, function () { while (true) {} })",
          "var s = 'x'; for (var i = 0; i < 16; i++) s += s;\n"
          "s.replace(/x/g, function () { return s.replace(/x/g, function () { return 'y'; }); });"}) {
        SCOPED_TRACE(loop);
        writeScript("each.js", QByteArray(loop) + "\n({})");
        messages.clear();
        QtScriptHelper script;
        clock.restart();
        EXPECT_FALSE(script.load(folder.filePath("script/each.js")));
        EXPECT_GE(clock.elapsed(), QtScriptHelper::kTimeLimitMs);
        EXPECT_TRUE(messages.contains(QStringLiteral("script stopped")));
        EXPECT_TRUE(becomesFree(script));
    }
}

// A stop leaves no trace in the script's engine: later calls run loops of
// their own to the end, and a call that runs on is stopped again, whatever
// read or call the first stop came from.
TEST_F(ScriptTest, AfterAStopLaterCallsRunNormallyAndAreStoppedAgain)
{
    writeScript("again.js",
                "Object.defineProperty(this, 'stuck', { get: function () { while (true) {} } });\n"
                "var loaded = 0; loaded++;\n"
                "({ spin: function () { for (;;) {} },\n"
                "   get held() { while (true) {} },\n"
                "   count: function (n) { var i = 0; while (i < n) { i++; } return i + loaded; } })");
    const struct
    {
        const char* name;
        std::function<QScriptValue(QtScriptHelper&)> stop;
    } cases[] = {
        {"spin", [](QtScriptHelper& script) { return script.call("spin"); }},
        {"held", [](QtScriptHelper& script) { return script.call("held"); }},
        {"stuck", [](QtScriptHelper& script) { return script.globalProperty("stuck"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JSAble able(QStringLiteral("again.js"), &host);
        QtScriptHelper& script = able.scriptRunner();
        MessageCapture messages;
        EXPECT_FALSE(c.stop(script).isValid());
        EXPECT_TRUE(messages.contains(QStringLiteral("script stopped after 1000 ms: ") + QLatin1String(c.name)));
        ASSERT_TRUE(becomesFree(script));

        // The script's own state is there as after loading.
        EXPECT_EQ(script.call("count", 100000).toInt32(), 100001);
        EXPECT_EQ(script.globalProperty("loaded").toInt32(), 1);

        messages.clear();
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(script.call("spin").isValid());
        EXPECT_GE(clock.elapsed(), QtScriptHelper::kTimeLimitMs);
        EXPECT_TRUE(messages.contains(QStringLiteral("script stopped after 1000 ms: spin")));
        ASSERT_TRUE(becomesFree(script));
        EXPECT_EQ(script.call("count", 100000).toInt32(), 100001);
    }
}

// Taking a result apart runs script code too: a getter of a returned object
// or of a thrown error, or the toString of a thrown value. After other calls
// have run loops on the engine, a loop there is stopped like one in the call.
TEST_F(ScriptTest, ALoopWhileTakingAResultApartIsStoppedAfterOtherCalls)
{
    writeScript("values.js",
                "function stuck() { while (true) {} }\n"
                "({ count: function (n) { var i = 0; while (i < n) { i++; } return i; },\n"
                "   getter: function () { return { plain: 3, get held() { stuck(); } }; },\n"
                "   text: function () { throw { toString: stuck }; },\n"
                "   message: function () {\n"
                "       var e = new TypeError('x'); Object.defineProperty(e, 'message', { get: stuck }); throw e; } })");
    JSAble able(QStringLiteral("values.js"), &host);
    QtScriptHelper& script = able.scriptRunner();
    for (const char* name : {"getter", "text", "message"}) {
        SCOPED_TRACE(name);
        MessageCapture messages;
        EXPECT_EQ(script.call("count", 100000).toInt32(), 100000);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(script.call(name).isValid());
        EXPECT_GE(clock.elapsed(), QtScriptHelper::kTimeLimitMs);
        EXPECT_TRUE(messages.contains(QStringLiteral("script stopped after 1000 ms: ") + QLatin1String(name)));
        ASSERT_TRUE(becomesFree(script));
    }
}

// A single built-in call runs in the engine's own code, where the statement
// hook never comes (this join took 6 to 11 s on loaded machines): the caller
// stops waiting for it, the script is passed over until the call has ended,
// and then it runs again.
TEST_F(ScriptTest, ALongBuiltInCallDoesNotHoldTheCaller)
{
    writeScript("builtin.js", "({ long: function () { return Array(30000000).join('ab').length; },"
                              " fine: function () { return 5; } })");
    JSAble able(QStringLiteral("builtin.js"), &host);
    MessageCapture messages;
    EXPECT_FALSE(able.scriptRunner().call("long").isValid());
    EXPECT_TRUE(messages.contains(QStringLiteral("script stopped after 1000 ms: long")));
    // Until then the script is passed over at once.
    EXPECT_TRUE(able.scriptRunner().isBusy());
    EXPECT_FALSE(able.scriptRunner().call("fine").isValid());
    EXPECT_TRUE(messages.contains(QStringLiteral("script still busy with a stopped run, skipped: fine")));

    // The long call goes on by itself; once it has ended, the script runs.
    EXPECT_TRUE(waitUntil([&] { return !able.scriptRunner().isBusy(); }, 300000));
    EXPECT_EQ(able.scriptRunner().call("fine").toInt32(), 5);
}

} // namespace

#include "tst_scripts.moc"

