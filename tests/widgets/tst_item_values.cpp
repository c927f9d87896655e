// Form values: rules, item values, the form container and the option lists
// behind the drop-down fields.
#include "CheckBoxItemValueWidget.h"
#include "ComboxItemValueWidget.h"
#include "DynamicComboxItemValueWidget.h"
#include "DatetimeItemValueWidget.h"
#include "ItemValueContainer.h"
#include "ItemValueRules.h"
#include "LineEditItemValueWidget.h"
#include "LocalClock.h"
#include "PropertyConfig.h"
#include "TempProgramFolder.h"
#include "TextEditItemValueWidget.h"
#include "WidgetTestUtil.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QListView>
#include <QMap>
#include <QMenu>
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

namespace {

// Counts how often each rule's callback ran.
struct Calls {
    // Keyed by the name given to counter(); a name that never ran has no entry at all.
    std::map<std::string, int> counts;
    // The returned callback captures this, so the Calls object must outlive every rule that holds
    // it. In each test it is declared before the rules it feeds.
    std::function<void()> counter(const std::string& name)
    {
        return [this, name] { ++counts[name]; };
    }
    // Reads with find() instead of map::operator[], so a const lookup of an unseen name returns 0
    // without inserting it.
    int operator[](const std::string& name) const
    {
        const auto it = counts.find(name);
        return it == counts.end() ? 0 : it->second;
    }
};

// A plain item value, not a widget.
class FixedValue : public ItemValue
{
public:
    // The base gets the fixed name "fixed" and an invalid default. The value the rules see lives
    // only in m_value.
    explicit FixedValue(QVariant value)
        : ItemValue(QStringLiteral("fixed"), QVariant())
        , m_value(std::move(value))
    {
    }
    void setValue(const QVariant& value) override { m_value = value; }
    // Counts each read so tests can check how often validation fetches the value. reads is mutable
    // because value() is const.
    QVariant value() const override
    {
        ++reads;
        return m_value;
    }
    // Starts at 0 and only grows. Tests compare it after one isVaild() call.
    mutable int reads = 0;

private:
    QVariant m_value;
};

// A rule that says what it was told to and remembers what it saw.
class ScriptedRule : public ItemValueRule
{
public:
    // onError goes straight to the base and may be nullptr, as the silent case below uses.
    ScriptedRule(bool verdict, std::function<void()> onError)
        : ItemValueRule(std::move(onError))
        , m_verdict(verdict)
    {
    }
    // Ignores the value and returns the fixed verdict. It counts each call so a test can prove a
    // later rule was never asked.
    bool evaluate(const QVariant&) override
    {
        ++evaluations;
        return m_verdict;
    }
    int evaluations = 0;

private:
    bool m_verdict;
};

// The model a form reads from and writes to.
struct Model {
    // Looked up by field name. A missing name makes the getter fall back to the default the form
    // passes in.
    QMap<QString, QVariant> values;
    // Field names in the order the set action received them. Repeats are kept, so it shows both
    // which fields were written and their order.
    QStringList written;

    // Both lambdas capture this, so the Model must outlive every initializeItemValues() or
    // collectItemValues() on the form.
    void bind(ItemValueContainer& form)
    {
        form.bindGetAction([this](const QString& name, const QVariant& def) { return values.value(name, def); });
        form.bindSetAction([this](const QString& name, const QVariant& value) {
            values.insert(name, value);
            written << name;
        });
    }
};

// Delivers a synthetic FocusOut straight to the widget without moving real focus. This is enough
// to trigger the trimming the widgets do on losing focus.
void sendFocusOut(QWidget* widget)
{
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(widget, &out);
}

} // namespace

// Each case gives a rule, an input and the expected verdict. Note that 0 counts as not empty and
// as a selection: only an invalid or empty value fails those rules.
TEST(ItemValueRules, EachRuleDecidesOnTheValue)
{
    const QDateTime now(QDate(2026, 3, 10), QTime(10, 14, 0));
    // Pins the clock so NotLessNowTime compares against a known instant. EXPECT failures don't
    // stop the test, so the reset below still runs.
    LocalClock::setSource([now] { return now; });
    const struct {
        const char* name;
        std::shared_ptr<ItemValueRule> rule;
        QVariant value;
        bool passes;
    } cases[] = {
        {"min 0, empty", std::make_shared<MinLengthRule>(0, nullptr), QVariant(), true},
        {"min 6, five chars", std::make_shared<MinLengthRule>(6, nullptr), QStringLiteral("abcde"), false},
        {"min 6, six chars", std::make_shared<MinLengthRule>(6, nullptr), QStringLiteral("abcdef"), true},
        {"min 2, two Chinese chars", std::make_shared<MinLengthRule>(2, nullptr), QStringLiteral("项目"), true},
        {"min -1, nothing", std::make_shared<MinLengthRule>(-1, nullptr), QVariant(), true},
        {"not empty, text", std::make_shared<NotEmptyRule>(nullptr), QStringLiteral(" "), true},
        {"not empty, empty", std::make_shared<NotEmptyRule>(nullptr), QString(), false},
        {"not empty, invalid", std::make_shared<NotEmptyRule>(nullptr), QVariant(), false},
        {"not empty, number", std::make_shared<NotEmptyRule>(nullptr), 0, true},
        {"selected, 0", std::make_shared<NotSelectItemRule>(nullptr), 0, true},
        {"selected, invalid", std::make_shared<NotSelectItemRule>(nullptr), QVariant(), false},
        {"now, same minute", std::make_shared<NotLessNowTime>(nullptr), now, true},
        {"now, a minute later", std::make_shared<NotLessNowTime>(nullptr), now.addSecs(60), true},
        {"now, a second before", std::make_shared<NotLessNowTime>(nullptr), now.addSecs(-1), false},
        {"now, no date-time", std::make_shared<NotLessNowTime>(nullptr), QStringLiteral("soon"), false},
    };
    // The case name goes into the failure message, so one broken row is identifiable.
    for (const auto& c : cases)
        EXPECT_EQ(c.rule->evaluate(c.value), c.passes) << c.name;
    // Restores the normal clock so later tests don't see the pinned time.
    LocalClock::setSource(nullptr);
}

TEST(ItemValueRules, DeadlineFieldFailsOnceTheCurrentMinuteHasBegun)
{
    // The field shows whole minutes, so "now" to the minute passes only at
    // second zero.
    LocalClock::setSource([] { return QDateTime(QDate(2026, 3, 10), QTime(9, 0, 0)); });
    QWidget form;
    // The value is set while the clock reads 9:00, so it lies in the future at that moment.
    DatetimeItemValueWidget deadline(QStringLiteral("f_task_end"), QVariant(), &form);
    deadline.setValue(QDateTime(QDate(2026, 3, 10), QTime(10, 14, 0)));
    Calls calls;
    deadline.addRule(std::make_shared<NotLessNowTime>(calls.counter("deadline")));

    // Only the clock changes between the two checks. At 10:14:00 the value equals now and passes;
    // one second later the same 10:14:00 value is in the past and fails.
    LocalClock::setSource([] { return QDateTime(QDate(2026, 3, 10), QTime(10, 14, 0)); });
    EXPECT_TRUE(deadline.isVaild());
    LocalClock::setSource([] { return QDateTime(QDate(2026, 3, 10), QTime(10, 14, 1)); });
    EXPECT_FALSE(deadline.isVaild());
    // The callback runs only for the failing check, not for the passing one.
    EXPECT_EQ(calls["deadline"], 1);
    LocalClock::setSource(nullptr);
}

TEST(ItemValue, TheFirstRefusingRuleReportsAloneAndLaterRulesAreNotAsked)
{
    Calls calls;
    FixedValue item(QStringLiteral("x"));
    // Rules are added passing, refusing, refusing, so only the order decides which one reports.
    auto passing = std::make_shared<ScriptedRule>(true, calls.counter("passing"));
    auto first = std::make_shared<ScriptedRule>(false, calls.counter("first"));
    auto second = std::make_shared<ScriptedRule>(false, calls.counter("second"));
    item.addRule(passing);
    item.addRule(first);
    item.addRule(second);

    EXPECT_FALSE(item.isVaild());
    // One read serves every rule asked, even though two rules were evaluated.
    EXPECT_EQ(item.reads, 1);
    // A passing rule's callback never runs; callbacks are for refusals only.
    EXPECT_EQ(calls["passing"], 0);
    EXPECT_EQ(calls["first"], 1);
    EXPECT_EQ(calls["second"], 0);
    EXPECT_EQ(second->evaluations, 0);

    // A refusing rule without a callback fails silently.
    FixedValue silent(QStringLiteral("x"));
    // A null callback on a refusing rule must not crash; the result is still false.
    silent.addRule(std::make_shared<ScriptedRule>(false, nullptr));
    EXPECT_FALSE(silent.isVaild());

    // After clearRules() there is nothing to refuse, so isVaild() is true.
    item.clearRules();
    EXPECT_TRUE(item.isVaild()) << "no rules, valid";
}

TEST(ItemValue, AHiddenFieldIsValidWithoutAsking)
{
    Calls calls;
    QWidget form;
    auto* edit = new LineEditItemValueWidget(QStringLiteral("f_position"), QVariant(), &form);
    edit->addRule(std::make_shared<NotEmptyRule>(calls.counter("empty")));
    // While visible, the empty edit fails NotEmptyRule and the callback runs once.
    EXPECT_FALSE(edit->isVaild());
    edit->hide();
    // Once hidden, the edit reports valid and the count stays at 1, showing the rule was not
    // evaluated.
    EXPECT_TRUE(edit->isVaild());
    EXPECT_EQ(calls["empty"], 1) << "no callback while hidden";

    // The check box registers no widget: hidden or not, it is checked.
    auto* box = new CheckBoxItemValueWidget(QStringLiteral("autorun"), 2, &form);
    // Unlike the line edit, the hidden check box still runs its rules, so the refusing rule fails
    // it and reports.
    box->addRule(std::make_shared<ScriptedRule>(false, calls.counter("box")));
    box->hide();
    EXPECT_FALSE(box->isVaild());
    EXPECT_EQ(calls["box"], 1);
}

TEST(ItemValue, NameAndDefaultChangeNeitherValueNorRules)
{
    QWidget form;
    // Built with only a parent: empty name, invalid default.
    LineEditItemValueWidget edit(&form);
    EXPECT_TRUE(edit.name().isEmpty());
    EXPECT_FALSE(edit.defaultValue().isValid());
    edit.setValue(QStringLiteral("shown"));
    edit.addRule(std::make_shared<MinLengthRule>(10, nullptr));
    edit.setNameAndDefaultValue(QStringLiteral("f_name"), QStringLiteral("default"));
    EXPECT_EQ(edit.name(), QStringLiteral("f_name"));
    EXPECT_EQ(edit.defaultValue().toString(), QStringLiteral("default"));
    EXPECT_EQ(edit.text(), QStringLiteral("shown"));
    // "shown" has 5 characters against a minimum of 10, so the rule added before the rename still
    // refuses.
    EXPECT_FALSE(edit.isVaild()) << "the rule stays";
}

TEST(CheckBoxItemValueWidget, StatesAndTheBoundAction)
{
    // A default of 0 is passed, but the expectation below shows the constructor leaves the box
    // unchecked rather than applying it.
    CheckBoxItemValueWidget box(QStringLiteral("autoUpdate"), 0, nullptr);
    EXPECT_EQ(box.objectName(), QStringLiteral("CheckBoxItemValueWidget"));
    EXPECT_EQ(box.checkState(), Qt::Unchecked) << "the default is not applied by the constructor";

    std::vector<bool> seen;
    // The action gets a bool. The cases below show it fires when value() is read, not when
    // setValue() is called.
    box.bindAction([&](bool on) { seen.push_back(on); });
    const struct {
        int set;
        int read;
        bool action;
    } cases[] = {{2, 2, true}, {1, 1, true}, {0, 0, false}};
    for (const auto& c : cases) {
        box.setValue(c.set);
        // Clearing after setValue() makes the single recorded call come from value() alone.
        seen.clear();
        EXPECT_EQ(box.value().toInt(), c.read) << c.set;
        ASSERT_EQ(seen.size(), 1u) << c.set;
        EXPECT_EQ(seen[0], c.action) << c.set;
    }
    seen.clear();
    EXPECT_TRUE(box.isVaild());
    // isVaild() reads the value once, so the action fires exactly once here.
    EXPECT_EQ(seen.size(), 1u) << "validation reads the value, and so runs the action";
}

TEST(ItemValueWidgets, EmptyTextIsNoValueAndSpacesGoAtFocusOut)
{
    QWidget form;
    LineEditItemValueWidget line(QStringLiteral("f_position"), QVariant(), &form);
    TextEditItemValueWidget text(QStringLiteral("f_task_desc"), QVariant(), &form);
    EXPECT_EQ(line.objectName(), QStringLiteral("LineEditItemValueWidget"));
    EXPECT_EQ(text.objectName(), QStringLiteral("TextEditItemValueWidget"));
    EXPECT_EQ(text.contextMenuPolicy(), Qt::PreventContextMenu);
    text.setObjectName(QStringLiteral("desc"));
    // reInitObjectName() puts back the class name after a caller renamed the widget.
    text.reInitObjectName();
    EXPECT_EQ(text.objectName(), QStringLiteral("TextEditItemValueWidget"));

    // Empty text yields an invalid QVariant, not an empty string, so NotEmptyRule and "nothing to
    // write" treat it as missing.
    EXPECT_FALSE(line.value().isValid());
    EXPECT_FALSE(text.value().isValid());

    line.setValue(QStringLiteral("  3号楼 \t"));
    text.setValue(QStringLiteral("\n 浇筑 C30 混凝土  \n"));
    // setValue() stores the text as given; only focus out trims it.
    EXPECT_EQ(line.value().toString(), QStringLiteral("  3号楼 \t")) << "kept until the focus goes";
    sendFocusOut(&line);
    sendFocusOut(&text);
    EXPECT_EQ(line.value().toString(), QStringLiteral("3号楼"));
    EXPECT_EQ(text.value().toString(), QStringLiteral("浇筑 C30 混凝土"));

    // Text of only spaces trims to empty at focus out and then reads as no value.
    line.setValue(QStringLiteral("   "));
    sendFocusOut(&line);
    EXPECT_FALSE(line.value().isValid());
}

TEST(ItemValueContainer, TheSecondOfThreeFieldsFails)
{
    Calls calls;
    QWidget parent;
    ItemValueContainer form(&parent);
    Model model;
    model.bind(form);
    // The company entry is an empty string, so it loads as an empty field.
    model.values = {{QStringLiteral("f_name"), QStringLiteral("王工")},
                    {QStringLiteral("f_company"), QString()},
                    {QStringLiteral("f_phone"), QStringLiteral("13800000000")}};

    // The container creates the widget itself and parents it to the container's parent, as the
    // check below shows.
    LineEditItemValueWidget* name = form.addLineEditItemValue(QStringLiteral("f_name"), QVariant());
    LineEditItemValueWidget* company = form.addLineEditItemValue(QStringLiteral("f_company"), QVariant());
    LineEditItemValueWidget* phone = form.addLineEditItemValue(QStringLiteral("f_phone"), QVariant());
    EXPECT_EQ(name->parent(), &parent);
    name->addRule(std::make_shared<NotEmptyRule>(calls.counter("name")));
    company->addRule(std::make_shared<NotEmptyRule>(calls.counter("company")));
    // Two rules in order: NotEmptyRule first, then MinLengthRule with 4.
    company->addRule(std::make_shared<MinLengthRule>(4, calls.counter("company length")));
    auto phoneRule = std::make_shared<ScriptedRule>(false, calls.counter("phone"));
    phone->addRule(phoneRule);

    // Fills each field from the bound getter. The defaults are invalid, but every name here is in
    // the model.
    form.initializeItemValues();
    EXPECT_EQ(name->text(), QStringLiteral("王工"));
    EXPECT_EQ(phone->text(), QStringLiteral("13800000000"));
    name->setText(QStringLiteral("王建国"));

    // Fields are validated and written one at a time in the order added. f_name passes and is
    // written, f_company fails NotEmptyRule, and the pass stops before its length rule and before
    // f_phone.
    EXPECT_FALSE(form.collectItemValues());
    EXPECT_EQ(model.written, QStringList{QStringLiteral("f_name")});
    EXPECT_EQ(model.values.value(QStringLiteral("f_name")).toString(), QStringLiteral("王建国"));
    EXPECT_EQ(calls["company"], 1);
    EXPECT_EQ(calls["company length"], 0);
    EXPECT_EQ(calls["phone"], 0);
    EXPECT_EQ(phoneRule->evaluations, 0) << "the third is not validated";

    // The user fills the field; the third now refuses.
    company->setText(QStringLiteral("华东建设集团"));
    model.written.clear();
    // The company text has 6 characters, so both of its rules pass and it is written. The
    // always-refusing phone rule now stops the pass.
    EXPECT_FALSE(form.collectItemValues());
    EXPECT_EQ(model.written, (QStringList{QStringLiteral("f_name"), QStringLiteral("f_company")}));
    EXPECT_EQ(calls["phone"], 1);
}

TEST(ItemValueContainer, HiddenAndEmptyFields)
{
    Calls calls;
    QWidget parent;
    ItemValueContainer form(&parent);
    Model model;
    model.bind(form);
    model.values.insert(QStringLiteral("f_position"), QStringLiteral("kept"));

    // Hidden: passes whatever its rules say, and its valid value is written.
    LineEditItemValueWidget* hidden = form.addLineEditItemValue(QStringLiteral("f_hidden"), QVariant());
    // A minimum of 99 would refuse "short" if it were asked.
    hidden->addRule(std::make_shared<MinLengthRule>(99, calls.counter("hidden")));
    hidden->hide();
    // Empty without rules: passes, not written, the model keeps its value.
    LineEditItemValueWidget* position = form.addLineEditItemValue(QStringLiteral("f_position"), QVariant());
    // The check box writes its state every time and runs its action then.
    CheckBoxItemValueWidget* autorun = form.addCheckBoxItemValue(QStringLiteral("autorun"), 2);
    int actions = 0;
    autorun->bindAction([&](bool) { ++actions; });

    form.initializeItemValues();
    // The model has no "autorun", so the getter returns the field's default 2, which checks the
    // box.
    EXPECT_EQ(autorun->checkState(), Qt::Checked) << "filled from the default";
    hidden->setText(QStringLiteral("short"));
    // The cleared field has no value. It is skipped when writing, so the model keeps "kept".
    position->clear();

    actions = 0;
    EXPECT_TRUE(form.collectItemValues());
    EXPECT_EQ(calls["hidden"], 0);
    // f_position is absent from the written list: an empty field without rules passes but is not
    // written.
    EXPECT_EQ(model.written, (QStringList{QStringLiteral("f_hidden"), QStringLiteral("autorun")}));
    EXPECT_EQ(model.values.value(QStringLiteral("f_position")).toString(), QStringLiteral("kept"));
    EXPECT_EQ(model.values.value(QStringLiteral("autorun")).toInt(), 2);
    // actions was reset just before collecting. One validation read plus one write read gives 2.
    EXPECT_EQ(actions, 2) << "read once to validate and once to write";

    // With a rule the empty field fails.
    position->addRule(std::make_shared<NotEmptyRule>(calls.counter("position")));
    EXPECT_FALSE(form.collectItemValues());
    EXPECT_EQ(calls["position"], 1);
}

TEST(ItemValueContainer, CopiesShareOneFormAndFieldsMadeElsewhereJoinIt)
{
    QWidget parent;
    ItemValueContainer form(&parent);
    // Copied before any field exists, yet the copy below sees fields added through either handle,
    // so the copies share one set of fields and actions.
    ItemValueContainer copy = form;
    Model model;
    model.bind(copy);

    form.addLineEditItemValue(QStringLiteral("f_a"), QStringLiteral("a"));
    auto* designed = new LineEditItemValueWidget(&parent);
    designed->setObjectName(QStringLiteral("lineEditCompany"));
    // _addItemValue keeps the caller's object name. addItemValue below resets it to the class
    // name.
    copy._addItemValue(designed, QStringLiteral("f_company"), QStringLiteral("c"));
    EXPECT_EQ(designed->objectName(), QStringLiteral("lineEditCompany"));
    auto* renamed = new TextEditItemValueWidget(&parent);
    renamed->setObjectName(QStringLiteral("desc"));
    form.addItemValue(renamed, QStringLiteral("f_desc"), QStringLiteral("d"));
    EXPECT_EQ(renamed->objectName(), QStringLiteral("TextEditItemValueWidget"));
    EXPECT_EQ(renamed->name(), QStringLiteral("f_desc"));

    form.initializeItemValues(); // the copy's actions serve the original
    EXPECT_EQ(designed->text(), QStringLiteral("c"));
    EXPECT_EQ(renamed->toPlainText(), QStringLiteral("d"));
    EXPECT_TRUE(form.collectItemValues());
    // The order follows registration across both handles: f_a, then f_company through the copy,
    // then f_desc.
    EXPECT_EQ(model.written, (QStringList{QStringLiteral("f_a"), QStringLiteral("f_company"), QStringLiteral("f_desc")}));

    // A field whose widget was destroyed is left out rather than read.
    delete designed;
    model.written.clear();
    EXPECT_TRUE(copy.collectItemValues());
    EXPECT_EQ(model.written, (QStringList{QStringLiteral("f_a"), QStringLiteral("f_desc")}));
}

TEST(ItemValueContainer, AnUnboundActionIsAProgrammingError)
{
    QWidget parent;
    ItemValueContainer form(&parent);
    form.addLineEditItemValue(QStringLiteral("f_a"), QVariant())->setText(QStringLiteral("x"));
    // No actions were bound, so calling the empty std::function throws bad_function_call as soon
    // as a field needs it.
    EXPECT_THROW(form.initializeItemValues(), std::bad_function_call);
    EXPECT_THROW(form.collectItemValues(), std::bad_function_call);

    ItemValueContainer empty(&parent);
    // With no fields, no action is ever called, and collecting succeeds.
    EXPECT_NO_THROW(empty.initializeItemValues());
    EXPECT_TRUE(empty.collectItemValues());
}

// ---- Option lists --------------------------------------------------------------

namespace {

// Writes option files into a fresh temporary program folder under resources/combox/. The
// PropertyConfig name is the file name there.
class OptionLists : public ::testing::Test
{
protected:
    void write(const char* name, const QByteArray& contents)
    {
        // A fatal assertion in a helper only returns from the helper, so the calling test goes on
        // after a failed write.
        ASSERT_TRUE(folder.writeFile(QStringLiteral("resources/combox/") + QString::fromLatin1(name), contents));
    }

    // rawData() appends to the list it is given, so a fresh list is used here.
    static std::list<std::pair<QVariant, QString>> raw(const PropertyConfig& config)
    {
        std::list<std::pair<QVariant, QString>> entries;
        config.rawData(entries);
        return entries;
    }

    using Entry = std::pair<QVariant, QString>;
    // The text is taken as UTF-8 so the Chinese option names compare equal to what the parser
    // reads.
    static Entry entry(const QVariant& value, const char* text) { return {value, QString::fromUtf8(text)}; }

    // Destroyed with the fixture, so each test starts from an empty folder.
    TempProgramFolder folder;
};

// Variants compare by type too: the integer 7 is not the string "7".
::testing::AssertionResult sameEntries(const std::list<std::pair<QVariant, QString>>& got,
                                       const std::vector<std::pair<QVariant, QString>>& want)
{
    // Copied into a vector so entries can be compared by index alongside the wanted ones.
    std::vector<std::pair<QVariant, QString>> list(got.begin(), got.end());
    if (list.size() != want.size())
        return ::testing::AssertionFailure() << list.size() << " entries, want " << want.size();
    for (size_t i = 0; i < list.size(); ++i) {
        // The type check comes first because QVariant equality can convert: without it, the
        // integer 7 and the string "7" could pass as the same.
        const bool same = list[i].first.userType() == want[i].first.userType() && list[i].first == want[i].first
                          && list[i].second == want[i].second;
        if (!same)
            return ::testing::AssertionFailure()
                   << "entry " << i << ": " << qPrintable(list[i].first.toString()) << " ("
                   << list[i].first.typeName() << ") " << qPrintable(list[i].second);
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST_F(OptionLists, FilesReadAsTheyAreWritten)
{
    const struct {
        const char* name;
        QByteArray file;
        // Each entry is a pair of value and option text. In the worked example, "Plan": 1 gives
        // the integer 1 with text Plan, and "Other": "x" gives the string "x".
        std::vector<std::pair<QVariant, QString>> entries;
    } cases[] = {
        {"worked example", "{\n  \"Plan\": 1,\n  \"Check\": 2,\n  \"Other\": \"x\"\n}\n",
         {entry(1, "Plan"), entry(2, "Check"), entry(QStringLiteral("x"), "Other")}},
        {"spaces inside texts go", "{\"Site visit\":1,\t\"质量 检查\":2}", {entry(1, "Sitevisit"), entry(2, "质量检查")}},
        {"quoted 007 is text, bare 007 a number", "{\"a\":\"007\",\"b\":007}",
         {entry(QStringLiteral("007"), "a"), entry(7, "b")}},
        {"duplicates all listed", "{\"first\":3,\"second\":3}", {entry(3, "first"), entry(3, "second")}},
        {"a colon cuts the text", "{\"a:b\":5}", {entry(QStringLiteral("b"), "a")}},
        {"not a number is 0", "{\"n\":x1,\"m\":-4}", {entry(0, "n"), entry(-4, "m")}},
        {"empty object", "{}", {}},
        {"empty file", "", {}},
        {"trailing comma", "{\"a\":1,}", {entry(1, "a")}},
        {"piece without colon", "{\"a\":1,\"lonely\",\"b\":2}", {entry(1, "a"), entry(2, "b")}},
        {"stops at NUL", QByteArray("{\"a\":1,\"b\":2}\0{\"c\":3}", 21), {entry(1, "a"), entry(2, "b")}},
        {"CRLF lines", "{\r\n\"Plan\":1,\r\n\"Other\":2\r\n}", {entry(1, "Plan"), entry(2, "Other")}},
    };
    // The same file is rewritten for every case and read by a new PropertyConfig. The NUL case
    // passes an explicit length of 21 bytes, 13 before the NUL, the NUL itself and 7 after, so the
    // bytes after it really reach the file.
    for (const auto& c : cases) {
        write("list", c.file);
        EXPECT_TRUE(sameEntries(raw(PropertyConfig(QStringLiteral("list"))), c.entries)) << c.name;
    }
}

TEST_F(OptionLists, LookUpByValueThenDefault)
{
    // Value 2 appears twice, and "Nine" has the quoted value "9", so the cases can check
    // first-match and number-to-text matching.
    write("f_task_type", "{\n\"Plan\":1,\n\"Check\":2,\n\"Again\":2,\n\"Other\":\"x\",\n\"Nine\":\"9\"\n}");
    const PropertyConfig config(QStringLiteral("f_task_type"));
    const struct {
        QVariant value;
        QVariant fallback;
        // An empty text means the lookup must return an empty QString.
        const char* text;
    } cases[] = {
        {2, 1, "Check"},                      // the first entry of a value wins
        {5, 1, "Plan"},                       // not listed: the default's text
        {5, 7, ""},                           // neither listed
        {QStringLiteral("x"), 1, "Other"},    // string values
        {QStringLiteral("2"), 1, "Check"},    // as settings files give numbers back
        {QVariant(), 1, "Plan"},              // no value
        {QVariant(), QVariant(), ""},
        {QStringLiteral("Plan"), 7, ""},      // texts are not values
        {9, 7, "Nine"},                       // a number finds a quoted value of its digits
        {QVariant(qlonglong(2)), 7, "Check"}, // as the database gives numbers back
    };
    // Example: value 5 is not listed, so the fallback 1 is looked up and gives "Plan". With
    // fallback 7 neither is listed, and the result is empty.
    for (const auto& c : cases)
        EXPECT_EQ(config.getByValue(c.value, c.fallback), QString::fromUtf8(c.text)) << qPrintable(c.value.toString());
}

TEST_F(OptionLists, ReadOnceForLookUpsAndAgainForEveryList)
{
    write("TASK_STATUS", "{\"Open\":1}");
    const PropertyConfig config(QStringLiteral("TASK_STATUS"));
    // The copy keeps the name, and the lookup table is read once at construction.
    const PropertyConfig copy = config;
    write("TASK_STATUS", "{\"Open\":1,\"Done\":2}");
    // The table was read before "Done" was written, so value 2 is unknown to the lookups.
    EXPECT_EQ(config.getByValue(2, QVariant()), QString()) << "the table is not refreshed";
    EXPECT_EQ(copy.name(), QStringLiteral("TASK_STATUS"));

    // The caller's entry stays at the front. Each rawData() call rereads the current file and
    // appends both options, so two calls add four entries.
    std::list<std::pair<QVariant, QString>> entries{entry(0, "caller's")};
    config.rawData(entries);
    config.rawData(entries);
    EXPECT_TRUE(sameEntries(entries, {entry(0, "caller's"), entry(1, "Open"), entry(2, "Done"), entry(1, "Open"),
                                      entry(2, "Done")}));

    // A missing file gives an empty list, and lookups return empty even when the fallback is a
    // value.
    const PropertyConfig missing(QStringLiteral("no_such_list"));
    EXPECT_TRUE(raw(missing).empty());
    EXPECT_EQ(missing.getByValue(1, 1), QString());
}

// ---- Drop-down fields ------------------------------------------------------------

namespace {

// Every test starts with an f_task_type list of three options, values 1 to 3.
class ComboFields : public OptionLists
{
protected:
    void SetUp() override { write("f_task_type", "{\"计划\":1,\"检查\":2,\"其他\":3}"); }

    // Reads the "isPlaceHolder" property. An unset property converts to 0.
    static int placeHolderMark(const QComboBox& box) { return box.property("isPlaceHolder").toInt(); }

    // Lists every row, including a placeholder row the popup hides.
    static QStringList rows(const QComboBox& box)
    {
        QStringList texts;
        for (int i = 0; i < box.count(); ++i)
            texts << box.itemText(i);
        return texts;
    }

    // Returns the first visible top-level menu, or nullptr when none is open.
    static QMenu* openMenu()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* menu = qobject_cast<QMenu*>(window))
                if (menu->isVisible())
                    return menu;
        return nullptr;
    }
};

} // namespace

TEST_F(ComboFields, SettingAValueChoosesItsOptionTheDefaultsOrThePlaceholder)
{
    // Case fields: whether a placeholder is set, the default, the value set, the text shown, the
    // placeholder mark and the value read back. Example: 9 is unlisted, so the default 3 picks 其他.
    const struct {
        const char* name;
        bool placeHolder;
        QVariant defaultValue;
        QVariant set;
        QString shown;
        int mark;
        QVariant value;
    } cases[] = {
        {"listed", true, 1, 2, QStringLiteral("检查"), 0, 2},
        {"default's option", true, 3, 9, QStringLiteral("其他"), 0, 3},
        {"neither: placeholder", true, 7, 9, QStringLiteral("任务类型"), 1, QVariant()},
        {"neither, no placeholder: first option", false, 7, 9, QStringLiteral("计划"), 1, 1},
        {"settings text", true, -1, QStringLiteral("2"), QStringLiteral("检查"), 0, 2},
    };
    for (const auto& c : cases) {
        ComboxItemValueWidget box(QStringLiteral("f_task_type"), c.defaultValue, nullptr);
        if (c.placeHolder)
            box.setPlaceHolder(QStringLiteral("任务类型"));
        // Starting on the last row ensures a landing on the expected row is a real move, not a
        // leftover.
        box.setCurrentIndex(box.count() - 1); // start away from where it lands
        box.setValue(c.set);
        EXPECT_EQ(box.currentText(), c.shown) << c.name;
        EXPECT_EQ(placeHolderMark(box), c.mark) << c.name;
        EXPECT_EQ(box.value(), c.value) << c.name;
        // NotSelectItemRule passes exactly when the box has a valid value, so the placeholder
        // fails it.
        EXPECT_EQ(NotSelectItemRule(nullptr).evaluate(box.value()), c.value.isValid()) << c.name;
    }
}

TEST_F(ComboFields, ThePlaceholderIsNeverOfferedAndChoosingClearsTheMark)
{
    ComboxItemValueWidget box(QStringLiteral("f_task_type"), 7, nullptr);
    EXPECT_EQ(box.objectName(), QStringLiteral("ComboxItemValueWidget"));
    box.setPlaceHolder(QStringLiteral("任务类型"));
    box.setValue(9);
    // Neither 9 nor the default 7 is listed, so the box sits on the placeholder row 0 with the
    // mark set.
    ASSERT_EQ(placeHolderMark(box), 1);
    ASSERT_EQ(box.currentIndex(), 0);

    auto* list = qobject_cast<QListView*>(box.view());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectName(), QStringLiteral("KXListWidget"));
    // The box is shown first so its popup can open.
    box.show();
    box.showPopup();
    EXPECT_TRUE(list->isRowHidden(0));
    EXPECT_FALSE(list->isRowHidden(1));
    box.hidePopup();
    EXPECT_EQ(box.currentText(), QStringLiteral("任务类型")) << "still shown while closed";

    // Changing the current row clears the mark, and the value becomes the picked option's 2.
    box.setCurrentIndex(2); // what a pick in the list does
    EXPECT_EQ(placeHolderMark(box), 0);
    EXPECT_EQ(box.value().toInt(), 2);

    // A value that lands on the current row leaves the mark alone.
    box.setProperty("isPlaceHolder", 1);
    box.setValue(2);
    EXPECT_EQ(placeHolderMark(box), 1);
}

TEST_F(ComboFields, ReloadReplacesEveryRow)
{
    write("f_job_type", "{\"项目经理\":1,\"任务类型\":2,\"施工员\":3}");
    ComboxItemValueWidget box(QStringLiteral("f_task_type"), 1, nullptr);
    box.setPlaceHolder(QStringLiteral("任务类型"));
    EXPECT_EQ(rows(box), (QStringList{QStringLiteral("任务类型"), QStringLiteral("计划"), QStringLiteral("检查"),
                                      QStringLiteral("其他")}));
    // Reloading drops every row, the placeholder row too, and fills from f_job_type.
    box.reload(QStringLiteral("f_job_type"));
    EXPECT_EQ(rows(box), (QStringList{QStringLiteral("项目经理"), QStringLiteral("任务类型"), QStringLiteral("施工员")}));
    box.setValue(3);
    EXPECT_EQ(box.currentText(), QStringLiteral("施工员"));
    box.show();
    box.showPopup();
    // The new list contains a row whose text equals the placeholder, and that row is hidden in the
    // popup.
    EXPECT_TRUE(qobject_cast<QListView*>(box.view())->isRowHidden(1)) << "the placeholder text still hides its rows";
    box.hidePopup();

    // Naming a box appends the list's options to the rows already there.
    ComboxItemValueWidget named(nullptr);
    named.add(QStringLiteral("全部"), 0);
    // Naming a box with rows already added appends the list's three options after 全部.
    named.setNameAndDefaultValue(QStringLiteral("f_task_type"), 1);
    EXPECT_EQ(rows(named), (QStringList{QStringLiteral("全部"), QStringLiteral("计划"), QStringLiteral("检查"),
                                        QStringLiteral("其他")}));
    named.setValue(3);
    EXPECT_EQ(named.currentText(), QStringLiteral("其他"));
}

TEST_F(ComboFields, BoxesWithoutAListAndFilledByCode)
{
    // Never named: every value is unlisted.
    ComboxItemValueWidget unnamed(nullptr);
    unnamed.add(QStringLiteral("甲"), 10);
    unnamed.add(QStringLiteral("乙"), 20);
    unnamed.setCurrentIndex(1);
    // The box has no list name, so 20 is unlisted despite the added row 乙, and the box falls to
    // row 0 with the mark set.
    unnamed.setValue(20);
    EXPECT_EQ(unnamed.currentIndex(), 0);
    EXPECT_EQ(placeHolderMark(unnamed), 1);
    ComboxItemValueWidget empty(nullptr);
    // An empty box has no row to land on, so the value is invalid.
    empty.setValue(1);
    EXPECT_FALSE(empty.value().isValid());

    DynamicComboxItemValueWidget dynamic(QStringLiteral("f_type"), 1, nullptr);
    EXPECT_EQ(dynamic.objectName(), QStringLiteral("ComboxItemValueWidget"));
    // reInitObjectName() gives the subclass's name, which the constructor did not set.
    dynamic.reInitObjectName();
    EXPECT_EQ(dynamic.objectName(), QStringLiteral("DynamicComboxItemValueWidget"));
    dynamic.add(QStringLiteral("a"), 1);
    dynamic.add(QStringLiteral("b"), 2);
    dynamic.setCurrentIndex(1);
    // For the dynamic box, setValue() leaves the row the caller chose.
    dynamic.setValue(1);
    EXPECT_EQ(dynamic.currentIndex(), 1) << "the caller's choice stays";

    dynamic.setPaddingLeft(false);
    // The property is the inverse of the argument: false sets 1 and true sets 0.
    EXPECT_EQ(dynamic.property("no_padding").toInt(), 1);
    dynamic.setPaddingLeft(true);
    EXPECT_EQ(dynamic.property("no_padding").toInt(), 0);
}

TEST_F(ComboFields, ARightClickOpensTheEditMenuOnlyWhenEditable)
{
    QWidget window;
    auto* box = new ComboxItemValueWidget(QStringLiteral("f_task_type"), 1, &window);
    window.show();
    // The event carries both the widget-local point and its global position.
    const QPoint at = box->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &click);
    // A non-editable box opens no menu on right click.
    EXPECT_EQ(openMenu(), nullptr);

    box->setEditable(true);
    QApplication::sendEvent(box, &click);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // The menu is closed so no visible menu leaks into later tests.
    menu->close();
}

TEST_F(ComboFields, AFormFillsAndCollectsItsDropDown)
{
    QWidget parent;
    ItemValueContainer form(&parent);
    Model model;
    model.bind(form);
    // The stored value is the string "3", as a settings file returns it, and it must still select
    // 其他.
    model.values.insert(QStringLiteral("f_task_type"), QStringLiteral("3")); // as a settings file gives it
    ComboxItemValueWidget* type = form.addComboxItemValue(QStringLiteral("f_task_type"), -1);
    type->setPlaceHolder(QStringLiteral("任务类型"));
    Calls calls;
    type->addRule(std::make_shared<NotSelectItemRule>(calls.counter("type")));

    form.initializeItemValues();
    EXPECT_EQ(type->currentText(), QStringLiteral("其他"));
    EXPECT_TRUE(form.collectItemValues());
    // The value written back is the option's integer 3.
    EXPECT_EQ(model.values.value(QStringLiteral("f_task_type")), QVariant(3));

    // -1 is neither listed nor a listed default, so the box falls to the placeholder with no
    // value, and NotSelectItemRule refuses.
    type->setValue(-1);
    EXPECT_FALSE(form.collectItemValues());
    EXPECT_EQ(calls["type"], 1);
}
