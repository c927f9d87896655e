#include "TitleBar/VQTitlebar.h"

#include "ActivationKey.h"
#include "BraskSettings.h"
#include "CheckUpdate/CheckUpdateActivity.h"
#include "CloseActivity.h"
#include "ContactRecords.h"
#include "NeutralisedText.h"
#include "PictureFileWdt.h"
#include "PictureFunctions.h"
#include "SelectAvatar.h"
#include "Session/UIStyle.h"
#include "Settings/SettingsDialog.h"
#include "ShellPages.h"
#include "TitleBar/TitleMouseMoveState.h"
#include "VQAction.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "VQMenu.h"
#include "VQStaticDialog.h"

#include <QCursor>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSpacerItem>
#include <QStyleOptionFocusRect>
#include <QVariant>

#include <initializer_list>

QString defaultAvatarPicture()
{
    return QStringLiteral(":/icon/resources/images/default_header.png");
}

namespace {

void repolish(QWidget* widget)
{
    widget->setStyle(widget->style());
}

// The user's avatar. Its picture fills it, where a border would be hidden, so
// the keyboard's place is drawn over the picture: the outline the style sheet
// gives the label.
class TitleAvatar : public PictureFileWdt
{
public:
    TitleAvatar()
        : PictureFileWdt(nullptr)
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        PictureFileWdt::paintEvent(event);
        if (!hasFocus())
            return;
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
};

} // namespace

VQTitlebar::VQTitlebar(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("VQTitlebar"));
    // As high as its contents and margins, whatever the page below wants.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* icon = new VQLabel(QStringLiteral("VQTitlebar_icon"), this);
    auto* title = new VQLabel(QStringLiteral("VQTitlebar_title"), this);
    title->setText(QStringLiteral("Kexon"));

    auto* layout = new QHBoxLayout;
    layout->addWidget(icon);
    layout->addWidget(title);
    layout->setContentsMargins(30, 10, 30, 10);
    layout->addStretch(0);

    m_userName = new VQLabel(QStringLiteral("VQTitlebar_m_userName"), this);
    // The name comes from the server: shown as it is, never read as markup.
    m_userName->setTextFormat(Qt::PlainText);

    m_avatar = new TitleAvatar;
    m_avatar->setObjectName(QStringLiteral("VQTitlebar_m_headSculptureLabel"));
    m_avatar->setFixedSize(30, 30);
    setWidgetMask(m_avatar, QSize(30, 30), QStringLiteral(":/png/Resources/images/home/title/title_mask.png"));
    m_avatar->setCursor(Qt::PointingHandCursor);
    m_avatar->connectClicked(this, SLOT(onSelectAvatar()), Qt::QueuedConnection);
    // Tab reaches the avatar and the set-up entry, and Space or Enter does
    // what a click does; a click leaves the focus where it was.
    m_avatar->setFocusPolicy(Qt::TabFocus);

    m_setUp = new VQLabel(QStringLiteral("VQTitlebar_m_setUp"), this);
    m_setUp->setCursor(Qt::PointingHandCursor);
    m_setUp->setFocusPolicy(Qt::TabFocus);
    m_setUp->installEventFilter(this);

    m_menu = new VQMenu(parentWidget());
    // The menu holds the pointer while open, so the label never hears it
    // leave; and the entry chosen runs (a dialog, a sign-out that hides the
    // window until the next sign-in) before the menu's run returns. Once the
    // menu goes, the label looks as the pointer says.
    connect(m_menu, &QMenu::aboutToHide, this, [this] {
        m_setUp->setAttribute(Qt::WA_UnderMouse, m_setUp->rect().contains(m_setUp->mapFromGlobal(QCursor::pos())));
        m_setUp->update();
    });
    initMenu();

    m_avatar->setScaledContents(true);
    layout->addWidget(m_avatar);
    layout->addWidget(m_userName);
    layout->addWidget(m_setUp);
    layout->addItem(new QSpacerItem(50, 20, QSizePolicy::Minimum, QSizePolicy::Minimum));

    auto* minimize = new VQButton(QStringLiteral("VQTitlebar_minimize"), this);
    m_maximize = new VQButton(QStringLiteral("VQTitlebar_m_maximize"), this);
    m_close = new VQButton(QStringLiteral("close"), this);
    layout->addWidget(minimize);
    layout->addWidget(m_maximize);
    layout->addWidget(m_close);
    setLayout(layout);

    connect(m_close, &QPushButton::clicked, this, &VQTitlebar::onClose);
    connect(minimize, &QPushButton::clicked, this, &VQTitlebar::showSmall);
    connect(m_maximize, &QPushButton::clicked, this, &VQTitlebar::showMaxRestore);

    // Tab walks the bar from left to right; Enter presses a window button as
    // Space does.
    QWidget* previous = m_avatar;
    for (QWidget* next : std::initializer_list<QWidget*>{m_setUp, minimize, m_maximize, m_close}) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
    for (VQButton* button : {minimize, m_maximize, m_close})
        button->setAutoDefault(true);

    m_state = &TitleMouseMoveReleaseState::instance();
}

VQTitlebar::~VQTitlebar() = default;

void VQTitlebar::initMenu()
{
    struct Entry
    {
        const char* objectName;
        QString text;
        void (VQTitlebar::*slot)();
    };
    const Entry entries[] = {
        {"VQTitlebar_actionFileOpen", QStringLiteral("个人信息"), &VQTitlebar::onPersonalInfo},
        {"VQTitlebar_actionFileOpen", QStringLiteral("设置"), &VQTitlebar::onOptions},
        {"VQTitlebar_actionFileDownload", QStringLiteral("版本更新"), &VQTitlebar::onCheckNewVer},
        {"VQTitlebar_actionFileOpen", QStringLiteral("注销账号"), &VQTitlebar::onLoginOut},
    };
    for (const Entry& entry : entries) {
        auto* action = new VQAction(QLatin1String(entry.objectName), this);
        action->setText(entry.text);
        connect(action, &QAction::triggered, this, entry.slot);
        m_menu->addAction(action);
        if (entry.slot == &VQTitlebar::onCheckNewVer)
            m_versionUpdate = action;
    }
    if (isTestVersion()) {
        auto* reload = new VQAction(QStringLiteral("VQTitlebar_actionReloadQss"), this);
        reload->setText(QStringLiteral("重新加载QSS"));
        connect(reload, &QAction::triggered, this, &VQTitlebar::onReloadQss);
        m_menu->addAction(reload);
    }
}

void VQTitlebar::setUserInfo(std::shared_ptr<SimpleUserInfo> user, const QString& avatarPath)
{
    m_user = std::move(user);
    m_avatarPath = avatarPath;
    setFilePixmap(m_avatar, avatarPath);
    const QString userId = m_user ? m_user->uin() : QString();
    // An earlier copy goes before the download starts (not after: the download
    // may already be writing the file), so what shows next is the fresh one.
    const QString cached = avatarFilePath(userId);
    if (!cached.isEmpty() && QFile::exists(cached))
        QFile::remove(cached);
    m_avatarPath = m_avatar->downloadAvatar(userId);
    m_userName->setText(m_user ? m_user->name() : QString());
}

void VQTitlebar::updateMaxButton()
{
    m_maximize->setProperty("max", !parentWidget()->isMaximized());
    repolish(m_maximize);
}

void VQTitlebar::showSmall()
{
    parentWidget()->showMinimized();
}

void VQTitlebar::showMaxRestore()
{
    QWidget* window = parentWidget();
    if (window->isMaximized()) {
        window->showNormal();
        window->setProperty("type", QStringLiteral("small"));
    } else {
        window->setProperty("type", QString());
        window->showMaximized();
    }
    repolish(window);
}

void VQTitlebar::onClose()
{
    if (BraskSettings().optionValue(QStringLiteral("closePolicy"), true).toBool())
        CloseActivity::putAway(parentWidget());
    else
        parentWidget()->close();
}

void VQTitlebar::onCheckNewVer()
{
    CheckUpdateActivity::openUpdater(CheckUpdateActivity::needUpdate() ? 1 : 0, window());
}

void VQTitlebar::onOptions()
{
    SettingsDialog dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        emit settingsChange();
}

void VQTitlebar::onPersonalInfo()
{
    const std::shared_ptr<IBusinessCard> card = ShellPages::runBusinessCardDialog(m_user.get(), this);
    if (!card)
        return;
    m_userName->setText(neutralisedText(card->name()));
    setAvatarPixmap(m_avatar, m_avatarPath);
}

void VQTitlebar::onLoginOut()
{
    emit loginOut();
}

QString VQTitlebar::shownAvatar() const
{
    return !m_avatarPath.isEmpty() && QFile::exists(m_avatarPath) ? m_avatarPath : defaultAvatarPicture();
}

void VQTitlebar::onSelectAvatar()
{
    QPointer<VQStaticDialog> dialog = new VQStaticDialog(QStringLiteral("选择头像"), this);
    SelectAvatar* picker = ShellPages::createSelectAvatar(dialog);
    if (!picker) {
        delete dialog;
        return;
    }
    dialog->setBottomHalf(picker);
    picker->setAvatarPath(shownAvatar());
    connect(picker, &SelectAvatar::finish, this, &VQTitlebar::resetAvatar);
    dialog->exec();
    delete dialog.data(); // null when the bar went meanwhile
}

void VQTitlebar::onReloadQss()
{
    loadUIStyle();
}

void VQTitlebar::resetAvatar()
{
    m_avatar->downloadAvatar(m_user ? m_user->uin() : QString());
}

QWidget* VQTitlebar::firstFocusStop() const
{
    return m_avatar;
}

QWidget* VQTitlebar::lastFocusStop() const
{
    return m_close;
}

void VQTitlebar::openMenu(MenuOpening opening)
{
    if (CheckUpdateActivity::needUpdate())
        m_menu->setNeedUpdate(m_versionUpdate);
    else
        m_menu->cancelNeedUpdate(m_versionUpdate);
    // From the keyboard the first entry is ready for Enter, as in any menu
    // opened by key.
    if (opening == MenuOpening::ByKey && !m_menu->actions().isEmpty()) {
        QPointer<VQMenu> menu(m_menu);
        QMetaObject::invokeMethod(
            m_menu,
            [menu] {
                if (menu && menu->isVisible() && !menu->activeAction())
                    menu->setActiveAction(menu->actions().first());
            },
            Qt::QueuedConnection);
    }
    const QPoint below(m_setUp->x() + m_setUp->width() / 2, y() + height());
    m_menu->exec(parentWidget()->mapToGlobal(below));
}

bool VQTitlebar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_setUp && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isActivationKey(key)) {
            // A held key opens the menu once.
            if (!key->isAutoRepeat())
                openMenu(MenuOpening::ByKey);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void VQTitlebar::mousePressEvent(QMouseEvent* event)
{
    if (m_setUp->geometry().contains(event->pos()))
        openMenu(MenuOpening::ByPointer);
    m_state = &TitleMouseMovePressState::instance();
    TitleMouseMovePressState::instance().setPressPoint(mapTo(parentWidget(), event->pos()));
    QWidget::mousePressEvent(event);
}

void VQTitlebar::mouseReleaseEvent(QMouseEvent* event)
{
    m_state = &TitleMouseMoveReleaseState::instance();
    QWidget::mouseReleaseEvent(event);
}

void VQTitlebar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_state->handleMove(parentWidget(), event))
        QWidget::mouseMoveEvent(event);
}

void VQTitlebar::mouseDoubleClickEvent(QMouseEvent* event)
{
    showMaxRestore();
    QWidget::mouseDoubleClickEvent(event);
}
