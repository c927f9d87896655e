#include "MainWindow/Vequa.h"

#include "MainWindow/ChildMoveRelay.h"
#include "BraskSettings.h"
#include "Close/KXTray.h"
#include "CloseActivity.h"
#include "CheckUpdate/TipUpdateWidget.h"
#include "ContactRecords.h"
#include "DVNCommunication.h"
#include "DVNLogin.h"
#include "HomeFrame.h"
#include "KXVoice.h"
#include "KXWaitingDialog.h"
#include "LoginUserInfo.h"
#include "MoveResizeActivity.h"
#include "OnlyOneApplication.h"
#include "PrjMainFrame.h"
#include "Session/UserSession.h"
#include "ShellPages.h"
#include "TitleBar/VQTitlebar.h"
#include "UserInfoCache.h"
#include "UserLoginConfigInfo.h"
#include "VNsNmLayout.h"
#include "WindowManager.h"
#include "AppLog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>

#include <memory>

namespace {

// The tip sits this far left of the title bar's right end, just below it.
constexpr int kUpdateTipRightOffset = 383;

// The part of the screen's available area that a restored window takes at
// first, centred on it.
constexpr qreal kRestoredShare = 0.8;

QRect restoredPlace(const QRect& available)
{
    QRect place(QPoint(), available.size() * kRestoredShare);
    place.moveCenter(available.center());
    return place;
}

void setActivationWindow(QWidget* window)
{
    if (OnlyOneApplication* application = OnlyOneApplication::instance())
        application->m_activationWindow = window;
}

} // namespace

Vequa::Vequa(QWidget* parent)
    : QFrame(parent)
{
    m_moveResize = new MoveResizeActivity(this, false);
    setObjectName(QStringLiteral("Vequa"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFocusPolicy(Qt::ClickFocus);

    auto* layout = new VNsNmLayout;

    m_titleBar = new VQTitlebar(this);
    connect(m_titleBar, &VQTitlebar::loginOut, this, &Vequa::onLoginOut);
    connect(m_titleBar, &VQTitlebar::settingsChange, this, [this] { m_updateTimer.refreshPolicy(); });
    layout->addWidget(m_titleBar);

    m_home = new HomeFrame(this);
    connect(m_home, SIGNAL(enter(QString)), this, SLOT(enter(QString)));
    connect(m_home, SIGNAL(newProject()), this, SLOT(onNewProject()));
    connect(m_home, SIGNAL(toPrjOverview(QString)), this, SLOT(onToPrjOverview(QString)));
    layout->addWidget(m_home);

    // Tab walks the window as it reads: the title bar, then the page.
    setTabOrder(this, m_titleBar->firstFocusStop());
    setTabOrder(m_titleBar->lastFocusStop(), m_home->firstFocusStop());

    setMouseTracking(true);
    setLayout(layout);
    new ChildMoveRelay(this, [this](QMouseEvent* event) { followPointer(event); });
}

Vequa::~Vequa()
{
    // A later start of another copy must not reach a window that is gone.
    if (OnlyOneApplication* application = OnlyOneApplication::instance()) {
        if (application->m_activationWindow == this)
            application->m_activationWindow = nullptr;
    }
    delete m_moveResize;
}

int Vequa::init(LoginUserInfo& user)
{
    auto* waiting = new KXWaitingDialog(this);
    hxr_install_sync_object(waiting);

    if (!UserSession::instance().initialize(user.userId))
        return 1;

    showMaximizedOnScreen();
    // The window opens with no control marked: the keyboard is on the window
    // itself, and Tab goes on to the first control.
    setFocus(Qt::OtherFocusReason);
    m_home->showProjects();
    if (m_project)
        emit m_project->backToHome();
    m_home->clearSearchText();
    setActivationWindow(this);

    std::shared_ptr<SimpleUserInfo> card(createSimpleUserInfo(), [](SimpleUserInfo* info) { info->release(); });
    card->setUin(user.userId);
    card->setName(UserInfoCache::instance().userName());
    card->setPhone(user.loginName);

    if (!m_trayMade) {
        m_trayMade = true;
        m_tray = new KXTray(this);
    }
    if (m_tray)
        m_tray->show();

    m_titleBar->setUserInfo(card, defaultAvatarPicture());

    if (!m_updateTipPlaced) {
        m_updateTipPlaced = true;
        createTipUpdateWidget(this);
        placeUpdateTip();
        m_updateTimer.start();
    }
    return 0;
}

// Maximising is the window manager's work: where there is none (a bare X
// server) the request changes nothing and the window would keep its small
// first size, so there the window first takes the available area of its
// screen. Where a manager maximises it, the window's first place is what
// restoring it gives back: smaller than the screen, so that it can be seen as
// restored and made larger or smaller at its edges.
void Vequa::showMaximizedOnScreen()
{
    if (!m_placedOnScreen) {
        m_placedOnScreen = true;
        if (const QScreen* shownOn = screen()) {
            const QRect available = shownOn->availableGeometry();
            setGeometry(windowManagerMaximises() ? restoredPlace(available) : available);
        }
    }
    showMaximized();
}

void Vequa::placeUpdateTip()
{
    if (TipUpdateWidget* tip = tipUpdateWidget())
        tip->move(m_titleBar->width() - kUpdateTipRightOffset, m_titleBar->height());
}

void Vequa::enter(const QString& prjId)
{
    if (!m_project) {
        m_project = ShellPages::createProjectPage(this);
        if (!m_project)
            return;
        connect(m_project, SIGNAL(backToHome()), this, SLOT(backToHome()));
        connect(m_project, SIGNAL(exitedProject(QString)), this, SLOT(onExitedProject(QString)),
                Qt::QueuedConnection);
        connect(m_project, &PrjMainFrame::prjInfoChanged, m_home, &HomeFrame::prjInfoChanged);
        m_project->hide();
        layout()->addWidget(m_project);
    }
    if (m_project->enterProject(prjId)) {
        const bool keyboardAtHome = holdsKeyboard(m_home);
        m_homeFocus = keyboardAtHome ? QApplication::focusWidget() : nullptr;
        m_home->hide();
        m_project->show();
        // The keyboard goes along into the page, with no control marked.
        if (keyboardAtHome)
            m_project->setFocus(Qt::OtherFocusReason);
    }
}

void Vequa::backToHome()
{
    kx_stop_voice();
    const bool keyboardInProject = m_project && holdsKeyboard(m_project);
    if (m_project)
        m_project->hide();
    m_home->show();
    // The keyboard comes back to where it left the home page, or to the page
    // with no control marked; never to a control the hiding passed it to.
    if (keyboardInProject) {
        QWidget* back = m_homeFocus && m_homeFocus->isVisible() ? m_homeFocus.data() : m_home;
        back->setFocus(Qt::OtherFocusReason);
    }
    m_homeFocus = nullptr;
}

bool Vequa::holdsKeyboard(const QWidget* page)
{
    QWidget* focused = QApplication::focusWidget();
    return focused && (focused == page || page->isAncestorOf(focused));
}

void Vequa::onExitedProject(const QString& prjId)
{
    backToHome();
    m_home->removeProject(prjId);
}

void Vequa::onToPrjOverview(const QString& prjId)
{
    enter(prjId);
    if (m_project)
        m_project->showPrjOverview();
}

void Vequa::onNewProject()
{
    ShellPages::runNewProjectDialog(this, [this](IProjectInfo* project) { m_home->addProject(project); });
}

void Vequa::onLoginOut()
{
    UserInfoCache::instance().clear();
    setActivationWindow(nullptr);
    loginOutUi();

    BraskSettings settings;
    UserLoginConfigInfo saved;
    // Without a saved login there is nothing to mark (storing the empty record
    // would add a blank saved login).
    if (settings.loadLoginInfo(UserSession::instance().userId(), saved)) {
        saved.isCancellation = true;
        settings.saveLoginInfo(saved);
    }

    if (m_project)
        m_project->saveConfig();

    if (reLogin() != 0) {
        // Nobody signed in again and the tray icon is gone: a close that the
        // "minimise to tray" policy turned into hiding would leave the program
        // running out of reach, and every later start would end at once.
        hide();
        QCoreApplication::quit();
    }
}

void Vequa::loginOutUi()
{
    const QString userId = UserSession::instance().userId();
    DVN_LoginOut(userId, nullptr);
    qCCritical(lcApp).noquote() << "login out :" << userId;
    UserSession::instance().unInitialize();
    hide();
    if (m_tray)
        m_tray->hide();
}

int Vequa::reLogin()
{
    LoginUserInfo user;
    hxr_clear_sync_object();
    if (DVN_LoginIn(&user) != 0)
        return 2;
    return init(user);
}

void Vequa::unInitialize()
{
    hxr_clear_sync_object();
    delete m_tray;
    m_tray = nullptr;
    loginOutUi();
}

// A maximised or full-screen window has no edges to drag: there the pointer
// at the screen's border is on the title bar's buttons, not on an edge.
bool Vequa::resizableAtEdges() const
{
    return !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

void Vequa::followPointer(QMouseEvent* event)
{
    if (resizableAtEdges())
        m_moveResize->mouseMoveEvent(event);
}

// The pointer counts as off every edge: the cursor and the mouse are let go.
void Vequa::forgetEdge()
{
    const QPoint middle = rect().center();
    QMouseEvent away(QEvent::MouseMove, middle, mapToGlobal(middle), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    m_moveResize->mouseMoveEvent(&away);
}

void Vequa::mousePressEvent(QMouseEvent* event)
{
    if (!resizableAtEdges() || m_moveResize->mousePressEvent(event))
        QFrame::mousePressEvent(event);
}

void Vequa::mouseReleaseEvent(QMouseEvent* event)
{
    m_moveResize->mouseReleaseEvent(event);
    QFrame::mouseReleaseEvent(event);
}

void Vequa::mouseMoveEvent(QMouseEvent* event)
{
    followPointer(event);
    QFrame::mouseMoveEvent(event);
}

void Vequa::closeEvent(QCloseEvent* event)
{
    if (!CloseActivity::instance().handleClose(event, this))
        return;
    QFrame::closeEvent(event);
    // The window may be hidden already (to the tray, or signed out), and then
    // its close would not count as the last window closing: the program ends
    // here, so it never runs on without a window and a tray icon.
    QCoreApplication::quit();
}

void Vequa::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates state = windowState();
        if (state & (Qt::WindowMinimized | Qt::WindowMaximized) || state == Qt::WindowNoState)
            m_titleBar->updateMaxButton();
        if (!resizableAtEdges())
            forgetEdge();
    }
    QFrame::changeEvent(event);
}

void Vequa::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (m_updateTipPlaced)
        placeUpdateTip();
}
