// Pictures of the widget library's main windows as a person sees them, for a
// look by eye: written to <build>/screenshots/. Runs under Xvfb when the build
// machine has it.
#include "AppLoaders.h"
#include "CheckBoxFrm.h"
#include "CheckBoxItemValueWidget.h"
#include "ComboBoxFrm.h"
#include "ComboxItemValueWidget.h"
#include "DatetimeItemValueWidget.h"
#include "KXDateTimeEdit.h"
#include "DynamicComboxItemValueWidget.h"
#include "HighlightText.h"
#include "InformMsgBox.h"
#include "ItemValueContainer.h"
#include "LineEditFrm.h"
#include "LineEditItemValueWidget.h"
#include "LocalClock.h"
#include "SearchWdt.h"
#include "TextEditItemValueWidget.h"
#include "TextFit.h"
#include "VQFileProperty.h"
#include "VQMessageBox.h"
#include "KXWaitingDialog.h"
#include "MilestoneTableFrm.h"
#include "MilestoneTableWdt.h"
#include "MilestoneWdt.h"
#include "OMessageBox.h"
#include "TaskGanttWdt.h"
#include "TaskPackageGantt.h"
#include "TempProgramFolder.h"
#include "VQButton.h"
#include "VQDialog.h"
#include "VQLabel.h"
#include "WarningMsgBox.h"
#include "WidgetTestUtil.h"
#include "ControlLook.h"
#include "QtPrinters.h"
#include "Screenshots.h"
#include "TextFit.h"
#include "WaitUntil.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QMovie>
#include <QPainter>
#include <QtMath>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The shown window of that object name (a prompt's own window), or null.
QWidget* visibleWindow(const QString& objectName)
{
    // The first shown top-level widget with that name wins; hidden ones with the same name are
    // passed over.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == objectName && window->isVisible())
            return window;
    return nullptr;
}

void save(QWidget* window, const QString& name)
{
    // Each picture is saved under screenshotFolder as name.png. The ASSERT returns only from this
    // helper, so a failed save is reported and the test continues; the printed path puts each
    // picture in the run's log.
    const QString path = screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    ASSERT_TRUE(onBackdrop(window).save(path)) << path.toStdString();
    std::printf("screenshot: %s\n", qPrintable(path));
}

// What the system's project dialog looks like: a form with Ok and Cancel.
class NewProjectDialog : public VQDialog
{
public:
    NewProjectDialog()
        : VQDialog(QStringLiteral("新建项目"), nullptr)
    {
        // The form and then the button row go in through addSubLayout, and the dialog gets a fixed
        // starting size of 520 × 330.
        auto* form = new QFormLayout;
        form->setContentsMargins(30, 24, 30, 10);
        form->setHorizontalSpacing(16);
        form->setVerticalSpacing(14);
        form->addRow(label(QStringLiteral("项目名称")), edit(QStringLiteral("滨江花园二期住宅楼")));
        form->addRow(label(QStringLiteral("项目地点")), edit(QStringLiteral("杭州市滨江区江南大道 1088 号")));
        form->addRow(label(QStringLiteral("工期")), edit(QStringLiteral("2024年03月01日 至 2025年06月30日")));
        addSubLayout(form);

        // createCancelBtn and createOkBtn set m_cancelBtn and m_okBtn, so they run before texts
        // and sizes are set on those members.
        createCancelBtn();
        createOkBtn(true);
        m_okBtn->setText(QStringLiteral("创建"));
        m_cancelBtn->setText(QStringLiteral("取消"));
        // The casts give both members one type, which a braced list needs to deduce a single
        // element type.
        for (QPushButton* button : {static_cast<QPushButton*>(m_cancelBtn), static_cast<QPushButton*>(m_okBtn)})
            button->setFixedSize(110, 34);
        // The stretch before the buttons pushes cancel and ok to the right edge, in that order.
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(30, 16, 30, 24);
        buttons->setSpacing(15);
        buttons->addStretch();
        buttons->addWidget(m_cancelBtn);
        buttons->addWidget(m_okBtn);
        addSubLayout(buttons);
        resize(520, 330);
    }

private:
    VQLabel* label(const QString& text)
    {
        // Parented to the dialog, so it is deleted with it.
        auto* label = new VQLabel(this);
        label->setText(text);
        label->setType(VQLabel::Black);
        return label;
    }
    QLineEdit* edit(const QString& text)
    {
        auto* edit = new QLineEdit(text, this);
        edit->setMinimumHeight(32);
        return edit;
    }
};

// The task form as the task page builds it: validated fields over a model.
class TaskFormDialog : public VQDialog
{
public:
    TaskFormDialog()
        : VQDialog(QStringLiteral("新建任务"), nullptr)
        , m_form(this)
    {
        auto* layout = new QVBoxLayout;
        layout->setContentsMargins(30, 20, 30, 10);
        layout->setSpacing(12);

        // m_form makes each field under a name; SetUp writes a file named f_task_type under
        // resources/combox with three entries.
        ComboxItemValueWidget* type = m_form.addComboxItemValue(QStringLiteral("f_task_type"), -1);
        type->setPlaceHolder(QStringLiteral("任务类型"));
        LineEditItemValueWidget* position = m_form.addLineEditItemValue(QStringLiteral("f_position"), QVariant());
        position->setPlaceholderText(QStringLiteral("部位"));
        TextEditItemValueWidget* desc = m_form.addTextEditItemValue(QStringLiteral("f_task_desc"), QVariant());
        desc->setPlaceholderText(QStringLiteral("任务描述"));
        desc->setFixedHeight(70);
        auto* deadlineCaption = new VQLabel(this);
        deadlineCaption->setText(QStringLiteral("截止时间"));
        deadlineCaption->setType(VQLabel::Black);
        DatetimeItemValueWidget* deadline = m_form.addDatetimeItemValue(QStringLiteral("f_task_end"), QVariant());
        deadline->setMinuteStep(15);
        // The getter answers by field name: the deadline gets a fixed time and every other field
        // the value passed in, so the picture is the same on every run. The setter discards
        // writes.
        m_form.bindGetAction([](const QString& name, const QVariant& def) {
            if (name == QLatin1String("f_task_end"))
                return QVariant(QDateTime(QDate(2024, 6, 28), QTime(17, 30)));
            return def;
        });
        m_form.bindSetAction([](const QString&, const QVariant&) {});
        m_form.initializeItemValues();

        // The remaining rows are plain widgets outside m_form: a two-entry choice, a quantity with
        // a unit label attached after it, and a checked box.
        auto* manager = new ComboBoxFrm(QStringLiteral("负责人"), this);
        manager->combobox()->add(QStringLiteral("王建国（项目经理）"), 1);
        manager->combobox()->add(QStringLiteral("李明（施工员）"), 2);
        auto* quantity = new LineEditFrm(QStringLiteral("工程量"), this);
        quantity->setText(QStringLiteral("1200"));
        auto* unit = new VQLabel(this);
        unit->setText(QStringLiteral("m³"));
        quantity->addAttachWdt(unit);
        auto* notify = new CheckBoxFrm(QStringLiteral("notify"), QStringLiteral("提醒接收人"), this);
        notify->setChecked(Qt::Checked);

        // The explicit element type lets pointers to eight different widget classes share one
        // list.
        for (QWidget* field : std::initializer_list<QWidget*>{type, position, desc, deadlineCaption, deadline,
                                                              manager, quantity, notify})
            layout->addWidget(field);
        addSubLayout(layout);

        // Only an ok button here, pushed right by the stretch before it.
        createOkBtn(true);
        m_okBtn->setText(QStringLiteral("完成"));
        m_okBtn->setFixedSize(110, 34);
        auto* buttons = new QHBoxLayout;
        buttons->setContentsMargins(30, 10, 30, 24);
        buttons->addStretch();
        buttons->addWidget(m_okBtn);
        addSubLayout(buttons);
        resize(460, 600);
    }

private:
    // A member, so the container outlives the constructor together with the fields it made.
    ItemValueContainer m_form;
};

class Screenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The style sheet and the option file go into a temporary program folder before
        // loadStyleSheet runs. The check that the application now has a style sheet keeps any
        // picture from being taken unstyled.
        ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("qss/default.qss")));
        ASSERT_TRUE(folder.writeFile(QStringLiteral("resources/combox/f_task_type"),
                                     "{\n\"计划\":1,\n\"检查\":2,\n\"整改\":3\n}\n"));
        loadStyleSheet(QString());
        ASSERT_FALSE(qApp->styleSheet().isEmpty());
    }
    // Clears the application-wide style sheet so later tests in the process start unstyled.
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // The panel is painted inside a margin the desktop shows through: a
    // see-through one, or one the window's mask cuts off where nothing
    // composites windows.
    static void expectFramelessPanel(QWidget* window, int inset)
    {
        // The window's own rendering, without the desktop behind it, in a format with alpha so
        // transparency can be read.
        const QImage own = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // A point shows the desktop if the grab is fully transparent there, or if a mask is set
        // and leaves the point out.
        auto throughToTheDesktop = [&](const QPoint& at) {
            return qAlpha(own.pixel(at)) == 0 || (!window->mask().isEmpty() && !window->mask().contains(at));
        };
        // Both probes lie in the margin, one pixel inside the top-left and bottom-right corners.
        EXPECT_TRUE(throughToTheDesktop(QPoint(1, 1)));
        EXPECT_TRUE(throughToTheDesktop(QPoint(own.width() - 2, own.height() - 2)));
        // Inside the panel, in the middle column and inset + 4 pixels above the bottom, the colour
        // must be white; OR-ing in 0xff000000 sets full alpha so only the colour is compared. For
        // a grab 330 pixels high with inset 10, that is row 316.
        EXPECT_EQ(own.pixel(own.width() / 2, own.height() - inset - 4) | 0xff000000u, qRgb(255, 255, 255));
    }

    // Each test gets its own program folder.
    TempProgramFolder folder;
};

} // namespace

// Each kind of control the keyboard stops at shows where it is: its picture
// with the focus differs plainly from its picture without, so a stop is
// never invisible (a checked box looks the same focused or not but for this).
TEST_F(Screenshots, ButtonsAndCheckBoxesShowTheFocus)
{
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    const struct {
        const char* name;
        QWidget* control;
    } cases[] = {
        {"blue button", new VQButton(VQButton::Blue, &page)},
        {"dialog blue button", new VQButton(VQButton::DialogBlue, &page)},
        {"white button", new VQButton(VQButton::White, &page)},
        {"dialog white button", new VQButton(VQButton::DialogWhite, &page)},
        {"check box", new QCheckBox(QStringLiteral("记住密码"), &page)},
        {"checked box", new QCheckBox(QStringLiteral("自动登录"), &page)},
        {"checked box of a form", new CheckBoxItemValueWidget(QStringLiteral("autorun"), 2, &page)},
    };
    // Buttons all get one text. A control that is a QCheckBox is checked only when its case name
    // starts with checked, so the plain check box stays unchecked.
    for (const auto& c : cases) {
        if (auto* button = qobject_cast<QPushButton*>(c.control))
            button->setText(QStringLiteral("确定"));
        if (auto* box = qobject_cast<QCheckBox*>(c.control))
            box->setChecked(QByteArray(c.name).startsWith("checked"));
        column->addWidget(c.control);
    }
    page.show();
    // Layout and styling must settle before any pixel is compared, so the test waits on
    // queuedEventsHaveRun.
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    // The focused and unfocused pictures must differ in at least width + height pixels: 134 for a
    // 100 × 34 control.
    for (const auto& c : cases)
        EXPECT_GE(ControlLook::focusChangedPixels(c.control), c.control->width() + c.control->height()) << c.name;
}

TEST_F(Screenshots, Dialog)
{
    NewProjectDialog dialog;
    dialog.show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    // Inset 10 puts the white probe 14 pixels above the bottom edge.
    expectFramelessPanel(&dialog, 10);
    save(&dialog, QStringLiteral("dialog"));
}

TEST_F(Screenshots, DialogWithWarningBanner)
{
    NewProjectDialog dialog;
    // A known position, so the banner's offset from the dialog below is fixed.
    dialog.move(200, 150);
    dialog.show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    // Armed before the prompt call, the timer fires 300 ms later while the banner is up; the
    // ASSERTs inside return only from the lambda.
    QTimer::singleShot(300, [&] {
        QWidget* banner = visibleWindow(QStringLiteral("WarningMsgBox"));
        ASSERT_NE(banner, nullptr);
        // The banner is a window of its own: lay it over the dialog's picture.
        QImage picture = onBackdrop(&dialog);
        QPainter painter(&picture);
        // The banner's window opacity is applied when it is drawn, so the picture matches a partly
        // transparent banner.
        painter.setOpacity(banner->windowOpacity());
        // The banner is placed by its position relative to the dialog, shifted 30 pixels each way.
        painter.drawImage(banner->pos() - dialog.pos() + QPoint(30, 30), banner->grab().toImage());
        painter.end();
        ASSERT_TRUE(picture.save(screenshotFolder() + QStringLiteral("/warning_banner.png")));
    });
    WarningMsgBox::prompt(QStringLiteral("项目名称不能为空"), &dialog, 600);
}

TEST_F(Screenshots, MessageBox)
{
    OMessageBox box(QStringLiteral("删除文件"),
                    QStringLiteral("确定要删除“施工图纸-结构.dwg”吗？删除后项目成员将无法再查看该文件。"),
                    QStringLiteral("删除"), QStringLiteral("取消"), nullptr);
    box.show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    expectFramelessPanel(&box, 10);
    save(&box, QStringLiteral("message_box"));
}

TEST_F(Screenshots, WaitingDialog)
{
    KXWaitingDialog waiting;
    waiting.show();
    // The animation has run a few frames.
    const QMovie* animation = waiting.findChild<QMovie*>();
    ASSERT_NE(animation, nullptr);
    // At least three frames, so the picture shows the animation running rather than its first
    // frame.
    ASSERT_TRUE(waitUntil([animation] { return animation->currentFrameNumber() >= 3; }));
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    // A wider margin here: the probe sits 15 + 4 = 19 pixels above the bottom.
    expectFramelessPanel(&waiting, 15);
    save(&waiting, QStringLiteral("waiting_dialog"));
}

TEST_F(Screenshots, Notice)
{
    bool checked = false;
    // checked turns true only inside this callback.
    QTimer::singleShot(300, [&] {
        QWidget* notice = visibleWindow(QStringLiteral("InformMsgBox"));
        ASSERT_NE(notice, nullptr);
        // A text of three lines stays inside the soft panel, clear of its glow.
        const QStringList problems = WidgetTestUtil::noticeFitProblems(notice);
        EXPECT_TRUE(problems.isEmpty()) << problems.join("; ").toStdString();
        expectFramelessPanel(notice, 15);
        save(notice, QStringLiteral("notice"));
        checked = true;
    });
    // If prompt returned before the 300 ms timer fired, checked would still be false at the check
    // below.
    InformMsgBox::prompt(QStringLiteral("项目资料已保存。成员会在下一次同步时收到新的施工图纸、进度计划和现场照片，"
                                        "请提醒相关负责人及时查看并确认。"),
                         nullptr);
    EXPECT_TRUE(checked);
}

TEST_F(Screenshots, TaskForm)
{
    // A fixed clock, so the date-time field shows the same time on every run; the source is reset
    // to null at the end.
    LocalClock::setSource([] { return QDateTime(QDate(2024, 6, 20), QTime(9, 0)); });
    TaskFormDialog dialog;
    dialog.show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    expectFramelessPanel(&dialog, 10);
    save(&dialog, QStringLiteral("task_form"));

    // The type list drops down with every row's text at one indent, the
    // highlighted row's as the others'.
    ComboxItemValueWidget* type = nullptr;
    // The type field is found by its first item, the placeholder text; if several matched, the
    // last one would be kept.
    for (auto* box : dialog.findChildren<ComboxItemValueWidget*>())
        if (box->itemText(0) == QStringLiteral("任务类型"))
            type = box;
    ASSERT_NE(type, nullptr);
    // Index 2 is current when the list opens, so the highlighted row is compared with the plain
    // ones.
    type->setCurrentIndex(2);
    type->showPopup();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    save(type->view()->window(), QStringLiteral("task_form_type_list"));
    // Row starts are read while the popup is open; an empty result from rowIndentFaults for 3 rows
    // means every row lines up.
    const QList<int> starts = ControlLook::rowTextStarts(type->view(), Qt::white);
    type->hidePopup();
    EXPECT_EQ(ControlLook::rowIndentFaults(starts, 3), QStringList());
    LocalClock::setSource(nullptr);
}

// A date and time field moved into a scroll area, as a form is once built,
// drops its lists down with each row under the one before, at the height the
// style sheet gives a list's row.
TEST_F(Screenshots, DateTimeListsKeepTheirRowsInAScrollArea)
{
    QScrollArea area;
    // Made without a parent and then handed to the scroll area, as a form built first and moved
    // later would be.
    auto* field = new KXDateTimeEdit(false, nullptr);
    area.setWidget(field);
    area.resize(440, 120);
    area.show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    const QList<QComboBox*> boxes = field->findChildren<QComboBox*>();
    // Five combo boxes; the fourth, index 3, is saved as the hour list.
    ASSERT_EQ(boxes.size(), 5);
    for (QComboBox* box : boxes) {
        // Tags each failure with the box's current text.
        SCOPED_TRACE(box->currentText().toStdString());
        box->showPopup();
        ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
        QAbstractItemView* list = box->view();
        const QRect first = list->visualRect(box->model()->index(0, 0));
        const QRect second = list->visualRect(box->model()->index(1, 0));
        if (box == boxes.at(3))
            save(list->window(), QStringLiteral("date_time_hour_list"));
        box->hidePopup();
        // Each row must be at least 22 + 4 + 4 = 30 pixels high, and the second must start one row
        // height below the first, so rows neither overlap nor leave gaps.
        EXPECT_GE(first.height(), 30) << "a row of 22 pixels with 4 above and below";
        EXPECT_EQ(second.top() - first.top(), first.height()) << "the second row over the first";
    }
}

TEST_F(Screenshots, ConfirmBox)
{
    VQMessageBox box(QStringLiteral("确定要清空列表吗？\n(正在传输的文件会被放弃传输)"), QStringLiteral("取消"),
                     QStringLiteral("确定"), nullptr);
    // A fixed size, unlike the one-button boxes below, which size themselves.
    box.resize(420, 230);
    box.show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    expectFramelessPanel(&box, 10);
    save(&box, QStringLiteral("confirm_box"));
}

// A box sized by nothing but its message shows all of it: a long message on
// as many lines as it needs, a word longer than the usual width (a file
// name) whole.
TEST_F(Screenshots, OneButtonBoxesShowTheirWholeMessage)
{
    const QString messages[] = {
        QStringLiteral("没有写入程序文件夹的权限，无法打开本机保存的数据。请检查程序文件夹的权限后重新登录。"),
        QStringLiteral("本机保存的数据已损坏，已另存为“data.db.damaged-20240105-093000”。登录后将从服务器重新获取数据。"),
    };
    int index = 0;
    for (const QString& text : messages) {
        VQMessageBox box(text, QStringLiteral("确定"), nullptr);
        box.show();
        ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
        auto* message = box.findChild<QLabel*>(QStringLiteral("VQMessageBox_messageLabel"));
        ASSERT_NE(message, nullptr);
        // outsideParent lists children that reach past the box; empty means none do.
        const QStringList outside = TextFit::outsideParent(&box);
        EXPECT_TRUE(outside.isEmpty()) << outside.join("; ").toStdString();
        // The lines as the label breaks them are none wider than its room,
        // and it has the height it asks for them.
        const QRect room = message->contentsRect();
        // Wraps the text at the label's inner width with the label's font; the widest line,
        // rounded up, must fit that width.
        const TextFit::Wrapped lines = TextFit::wrapped(text, message->font(), room.width(), QTextOption::WordWrap);
        EXPECT_LE(qCeil(lines.widest), room.width()) << text.toStdString();
        // The label's height must cover what it reports needing at that width, so no line is cut
        // off at the bottom.
        EXPECT_GE(room.height(), message->heightForWidth(room.width())) << text.toStdString();
        expectFramelessPanel(&box, 10);
        // index numbers the pictures message_box_long_0 and message_box_long_1.
        save(&box, QStringLiteral("message_box_long_%1").arg(index++));
    }
}

TEST_F(Screenshots, SearchPopup)
{
    // The home page's top: the search box with its results under it.
    QWidget page;
    page.setObjectName(QStringLiteral("HomeFrame"));
    page.setStyleSheet(QStringLiteral("QWidget#HomeFrame{background:#f4f6f8;}"));
    // WA_StyledBackground makes the page paint the background its style sheet gives it.
    page.setAttribute(Qt::WA_StyledBackground);
    page.resize(360, 420);
    auto* search = new SearchWdt(&page);
    search->setGeometry(20, 20, 300, 34);
    search->setBackgroundTips(QStringLiteral("搜索项目"));
    page.show();
    // The page is made the active window before the field is given focus.
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));

    auto* field = page.findChild<QLineEdit*>(QStringLiteral("SearchWdt"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    field->insert(QStringLiteral("滨江"));
    const struct {
        const char* name;
        const char* province;
        const char* city;
        const char* type;
        int members;
    } projects[] = {
        {"<font color=\"#ff5722\">滨江</font>花园二期住宅楼", "浙江", "杭州", "住宅", 36},
        {"<font color=\"#ff5722\">滨江</font>大道综合管廊", "浙江", "杭州", "市政", 18},
        {"<font color=\"#ff5722\">滨江</font>新城商业中心<img src=x>", "江苏", "南京", "商业", 52},
    };
    // Each row is HTML in two lines: the name, then province, city, type and member count. Names
    // and places pass through escapeKeepingHighlight and the name's highlight colour is swapped;
    // the member count also goes in as the item's data.
    for (const auto& p : projects) {
        const QString row =
            QStringLiteral("<div style=\"font-size:14px;color:#999999\">%1</div>"
                           "<div style=\"font-size:12px;color:#999999\"><span>%2   </span><span>   %3   |</span>"
                           "<span>   %4   |</span><span>   %5人</span></div>")
                .arg(escapeKeepingHighlight(QString::fromUtf8(p.name)).replace(QStringLiteral("#ff5722"),
                                                                               QStringLiteral("#007aff")),
                     escapeKeepingHighlight(QString::fromUtf8(p.province)),
                     escapeKeepingHighlight(QString::fromUtf8(p.city)), QString::fromUtf8(p.type),
                     QString::number(p.members));
        search->addItem(row, quint32(p.members));
    }
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    auto* list = page.findChild<QListWidget*>(QStringLiteral("KXListWidget"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->count(), 3);
    // As high as its rows, up to 200 pixels.
    int rows = 0;
    // The list is as high as its rows plus its frame at top and bottom, capped at 200: three rows
    // of 60 with a 1-pixel frame give 182.
    for (int row = 0; row < list->count(); ++row)
        rows += list->visualItemRect(list->item(row)).height();
    EXPECT_EQ(list->height(), qMin(rows + 2 * list->frameWidth(), 200));
    save(&page, QStringLiteral("search_popup"));
}

TEST_F(Screenshots, MilestoneTable)
{
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(20, 20, 20, 20);
    auto* frame = new MilestoneTableFrm(&page);
    layout->addWidget(frame);
    frame->milestoneTable()->setMilestoneList({{QStringLiteral("主体结构封顶"), QDate(2024, 9, 30)},
                                               {QStringLiteral("开工仪式"), QDate(2024, 3, 1)},
                                               {QStringLiteral("竣工验收"), QDate(2025, 6, 30)}});
    frame->onEditMilestone(); // edit mode: remove buttons, a placeholder row and the add button
    // onAddRow adds the placeholder row at index 3, making four.
    frame->milestoneTable()->onAddRow();
    page.resize(760, 330);
    page.show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    MilestoneTableWdt* table = frame->milestoneTable();
    // Dates in blue, events in black, the new row's placeholder in grey.
    EXPECT_EQ(table->rowCount(), 4);
    // Column 1 takes the table's width less 190, but never less than 500: a 700-pixel table gives
    // 510.
    EXPECT_EQ(table->columnWidth(1), std::max(table->width() - 190, 500));
    // The placeholder cell, mapped into page coordinates, must lie wholly inside the page.
    const QRect placeholder = table->visualRect(table->model()->index(3, 1)).translated(table->viewport()->mapTo(&page, QPoint()));
    EXPECT_TRUE(page.rect().contains(placeholder));
    save(&page, QStringLiteral("milestone_table"));

    // The edit button ("Save" now) is a styled button: a blue frame on white.
    QPushButton* edit = nullptr;
    // Only a button named VQButton whose parent is the frame itself counts; if several match, the
    // last found is kept.
    for (QPushButton* button : frame->findChildren<QPushButton*>(QStringLiteral("VQButton")))
        edit = button->parentWidget() == frame ? button : edit;
    ASSERT_NE(edit, nullptr);
    const QImage button = edit->grab().toImage();
    // The top middle pixel is the frame's blue; four pixels in from the left on the middle row is
    // white.
    EXPECT_EQ(QColor(button.pixel(button.width() / 2, 0)), QColor(0x00, 0x94, 0xf1));
    EXPECT_EQ(QColor(button.pixel(4, button.height() / 2)), QColor(Qt::white));
}

TEST_F(Screenshots, GanttBars)
{
    // A week of a plan: a task package over three tasks, with a milestone.
    QWidget chart;
    chart.setStyleSheet(QStringLiteral("background: white;"));
    chart.resize(640, 200);
    auto* package = new TaskPackageGantt(&chart);
    package->setGeometry(40, 20, 560, 25);
    struct Bar {
        int x;
        int y;
        int progress;
        const char* name;
        bool header;
        QColor color;
    };
    // Each bar has a position, a progress width, a user name, whether its header shows, and a
    // colour with alpha; the third has no name and no header.
    const Bar bars[] = {{40, 60, 180, "张三", true, QColor(0, 148, 241, 200)},
                        {220, 95, 240, "李四", true, QColor(67, 176, 42, 200)},
                        {300, 130, 300, "", false, QColor(0, 0, 0, 150)}};
    QList<TaskGanttWdt*> tasks;
    for (const Bar& b : bars) {
        auto* task = new TaskGanttWdt(&chart);
        task->setUserName(QString::fromUtf8(b.name));
        task->setShowHeader(b.header);
        task->setProgressWidth(b.progress);
        task->setGanttColor(b.color);
        task->move(b.x, b.y);
        tasks.append(task);
    }
    auto* milestone = new MilestoneWdt(QStringLiteral("主体封顶"), QDate(2024, 9, 30), &chart);
    milestone->setWidgetHeight(150);
    milestone->move(520, 20);
    chart.show();
    // The bars size themselves when they are first painted.
    EXPECT_TRUE(waitUntil([&] { return tasks.at(2)->width() == 303; })) << tasks.at(2)->width();
    EXPECT_TRUE(waitUntil([&] { return tasks.at(0)->width() > 180 + 3 + 20 + 3; })) // bar, portrait, then the name
        << tasks.at(0)->width();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    save(&chart, QStringLiteral("gantt_bars"));

    // The package's grey shows between its two points; the marker's white
    // covers the dark bar under it, so its red name stands on white.
    const QImage picture = chart.grab().toImage();
    // The package's grey is read one pixel above its bottom edge, halfway along.
    EXPECT_EQ(QColor(picture.pixel(package->geometry().center().x(), package->geometry().bottom() - 1)),
              QColor(102, 102, 102));
    // The area where the third bar runs under the milestone marker.
    const QRect bar = tasks.at(2)->geometry().intersected(milestone->geometry());
    ASSERT_FALSE(bar.isEmpty());
    int dark = 0;
    for (int x = bar.left(); x <= bar.right(); ++x)
        for (int y = bar.top(); y <= bar.bottom(); ++y) {
            const QColor pixel(picture.pixel(x, y));
            // A pixel counts as dark if it is both dim and nearly grey, like the black bar; none
            // may remain in the overlap.
            dark += pixel.value() < 140 && pixel.saturation() < 40 ? 1 : 0;
        }
    EXPECT_EQ(dark, 0) << "the bar shows through the marker";
}

// The file property sheet as the cloud file browser fills it: the captions
// read as the sheet's own texts, spaces and all, each whole, with its value
// after it on its row, inside the sheet.
TEST_F(Screenshots, FilePropertiesShowTheirCaptionsWhole)
{
    // The translation file is copied into the temporary program folder before loadProgramLanguage,
    // so the sheet's captions come from it.
    ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("language/chinese/KXUIUtility.qm")));
    loadProgramLanguage();
    auto* sheet = new VQFileProperty(nullptr); // deletes itself when closed
    sheet->setFileIcon(QStringLiteral("结构施工图.dwg"));
    sheet->setFileName(QStringLiteral("一号楼结构施工图-第三版.dwg"));
    sheet->setFileSize(QStringLiteral("8.5MB"));
    sheet->setFileAuthor(QStringLiteral("王建国"));
    sheet->setFileType(QStringLiteral("dwg"));
    sheet->setFileLocation(QStringLiteral("所有文件"));
    sheet->setCreateTime(QStringLiteral("2024.05.01"));
    sheet->show();
    ASSERT_TRUE(waitUntil(queuedEventsHaveRun()));
    save(sheet, QStringLiteral("file_properties"));

    struct Row
    {
        QString caption;
        QString value;
    };
    // Captions with their exact inner spaces, each with the value expected on its row; the type
    // row expects more than the bare dwg passed to setFileType.
    const Row rows[] = {
        {QStringLiteral("上传人    :"), QStringLiteral("王建国")},
        {QStringLiteral("文件类型:"), QStringLiteral("dwg文件")},
        {QStringLiteral("位       置:"), QStringLiteral("所有文件")},
        {QStringLiteral("创建时间:"), QStringLiteral("2024.05.01")},
    };
    // The first visible label whose text matches exactly, or null, which the ASSERTs below report.
    auto shownLabel = [&](const QString& text) -> QLabel* {
        for (QLabel* label : sheet->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text)
                return label;
        return nullptr;
    };
    // A widget's rectangle in the sheet's coordinates, so labels under different parents can be
    // compared.
    auto placeOf = [&](QWidget* widget) { return QRect(widget->mapTo(sheet, QPoint(0, 0)), widget->size()); };
    // Starts below any real top, so the first row always passes the order check.
    int above = -1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption.toStdString());
        QLabel* caption = shownLabel(row.caption);
        QLabel* value = shownLabel(row.value);
        ASSERT_NE(caption, nullptr) << "the caption as the sheet's text";
        ASSERT_NE(value, nullptr);
        const QRect captionPlace = placeOf(caption);
        const QRect valuePlace = placeOf(value);
        // Each caption sits lower than the one before, ends left of its value and shares its
        // value's vertical centre.
        EXPECT_GT(captionPlace.top(), above) << "the rows in their order";
        above = captionPlace.top();
        EXPECT_LT(captionPlace.right(), valuePlace.left()) << "the value after its caption";
        EXPECT_EQ(captionPlace.center().y(), valuePlace.center().y()) << "on one row";
    }
    // Both lists must be empty: no text cut short and nothing reaching past the sheet.
    EXPECT_EQ(TextFit::cutIn(sheet), QStringList());
    EXPECT_EQ(TextFit::outsideParent(sheet), QStringList());
    sheet->close();
}
