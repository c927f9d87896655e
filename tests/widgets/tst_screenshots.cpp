// Pictures of the widget library's main windows as a person sees them, for a
// look by eye: written to <build>/screenshots/. Runs under Xvfb when the build
// machine has it.
#include "AppLoaders.h"
#include "InformMsgBox.h"
#include "KXWaitingDialog.h"
#include "OMessageBox.h"
#include "TempProgramFolder.h"
#include "VQButton.h"
#include "VQDialog.h"
#include "VQLabel.h"
#include "WarningMsgBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QString screenshotFolder()
{
    const QByteArray build = qgetenv("KX_TEST_BINARY_DIR");
    const QString folder = (build.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(build))
                           + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

void settle(int ms = 150)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The shown window of that object name (a prompt's own window), or null.
QWidget* visibleWindow(const QString& objectName)
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == objectName && window->isVisible())
            return window;
    return nullptr;
}

// The window as it sits on a plain desktop: its own (translucent) picture laid
// over a light backdrop, so the rounded panel and its shadow show.
QImage onDesktop(QWidget* window)
{
    const QImage own = window->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage desktop(own.size() + QSize(60, 60), QImage::Format_ARGB32_Premultiplied);
    desktop.fill(QColor(233, 237, 242));
    QPainter painter(&desktop);
    painter.drawImage(30, 30, own);
    return desktop;
}

void save(QWidget* window, const QString& name)
{
    const QString path = screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png");
    ASSERT_TRUE(onDesktop(window).save(path)) << path.toStdString();
    std::printf("screenshot: %s\n", qPrintable(path));
}

// What the system's project dialog looks like: a form with Ok and Cancel.
class NewProjectDialog : public VQDialog
{
public:
    NewProjectDialog()
        : VQDialog(QStringLiteral("新建项目"), nullptr)
    {
        auto* form = new QFormLayout;
        form->setContentsMargins(30, 24, 30, 10);
        form->setHorizontalSpacing(16);
        form->setVerticalSpacing(14);
        form->addRow(label(QStringLiteral("项目名称")), edit(QStringLiteral("滨江花园二期住宅楼")));
        form->addRow(label(QStringLiteral("项目地点")), edit(QStringLiteral("杭州市滨江区江南大道 1088 号")));
        form->addRow(label(QStringLiteral("工期")), edit(QStringLiteral("2024年03月01日 至 2025年06月30日")));
        addSubLayout(form);

        createCancelBtn();
        createOkBtn(true);
        m_okBtn->setText(QStringLiteral("创建"));
        m_cancelBtn->setText(QStringLiteral("取消"));
        for (QPushButton* button : {static_cast<QPushButton*>(m_cancelBtn), static_cast<QPushButton*>(m_okBtn)})
            button->setFixedSize(110, 34);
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

class Screenshots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.copyFromBuild(QStringLiteral("qss/default.qss")));
        loadStyleSheet(QString());
        ASSERT_FALSE(qApp->styleSheet().isEmpty());
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    // The panel is painted inside a see-through margin.
    static void expectFramelessPanel(QWidget* window, int inset)
    {
        const QImage own = window->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(own.pixel(1, 1)), 0);
        EXPECT_EQ(qAlpha(own.pixel(own.width() - 2, own.height() - 2)), 0);
        EXPECT_EQ(own.pixel(own.width() / 2, own.height() - inset - 4) | 0xff000000u, qRgb(255, 255, 255));
    }

    TempProgramFolder folder;
};

} // namespace

TEST_F(Screenshots, Dialog)
{
    NewProjectDialog dialog;
    dialog.show();
    settle();
    expectFramelessPanel(&dialog, 10);
    save(&dialog, QStringLiteral("dialog"));
}

TEST_F(Screenshots, DialogWithWarningBanner)
{
    NewProjectDialog dialog;
    dialog.move(200, 150);
    dialog.show();
    settle();
    QTimer::singleShot(300, [&] {
        QWidget* banner = visibleWindow(QStringLiteral("WarningMsgBox"));
        ASSERT_NE(banner, nullptr);
        // The banner is a window of its own: lay it over the dialog's picture.
        QImage picture = onDesktop(&dialog);
        QPainter painter(&picture);
        painter.setOpacity(banner->windowOpacity());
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
    settle();
    expectFramelessPanel(&box, 10);
    save(&box, QStringLiteral("message_box"));
}

TEST_F(Screenshots, WaitingDialog)
{
    KXWaitingDialog waiting;
    waiting.show();
    settle(400); // let the animation run a few frames
    expectFramelessPanel(&waiting, 15);
    save(&waiting, QStringLiteral("waiting_dialog"));
}

TEST_F(Screenshots, Notice)
{
    bool checked = false;
    QTimer::singleShot(300, [&] {
        QWidget* notice = visibleWindow(QStringLiteral("InformMsgBox"));
        ASSERT_NE(notice, nullptr);
        // Picture and text sit inside the soft panel, clear of its glow (the
        // text label spans the row; its text is centred).
        const QRect panel = notice->rect().adjusted(15, 15, -15, -15);
        for (const char* name : {"InformMsgBox_picLabel", "InformMsgBox_textLabel"}) {
            auto* part = notice->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(part, nullptr) << name;
            const QRect at = part->geometry();
            EXPECT_TRUE(panel.top() <= at.top() && at.bottom() <= panel.bottom()) << name;
        }
        auto* picture = notice->findChild<QLabel*>(QStringLiteral("InformMsgBox_picLabel"));
        EXPECT_TRUE(panel.contains(picture->geometry()));
        expectFramelessPanel(notice, 15);
        save(notice, QStringLiteral("notice"));
        checked = true;
    });
    InformMsgBox::prompt(QStringLiteral("保存成功"), nullptr);
    EXPECT_TRUE(checked);
}
