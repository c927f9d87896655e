#pragma once

#include "CheckUpdate/CheckUpdateTimer.h"

#include <QFrame>
#include <QPointer>
#include <QString>

class HomeFrame;
class KXTray;
class MoveResizeActivity;
class PrjMainFrame;
class VQTitlebar;
struct LoginUserInfo;

// The program's one window while a user is signed in: frameless and
// maximised, the title bar on top and below it the home page or the page of
// the opened project. It starts the user's services after every sign-in,
// signs out and in again, and owns the tray icon and the update timer. Its
// class and object name "Vequa" is how widgets find it.
class Vequa : public QFrame
{
    Q_OBJECT
public:
    explicit Vequa(QWidget* parent = nullptr);
    ~Vequa() override;

    // Starts the user's services and shows the window for the user: 0, or 1
    // when the services could not be started (the window stays hidden).
    int init(LoginUserInfo& user);
    // 2 when the sign-in did not complete, else init()'s result.
    int reLogin();
    // Signs the user out and stops the services; hides the window and tray.
    void loginOutUi();

    HomeFrame* homePage() const { return m_home; }
    PrjMainFrame* projectPage() const { return m_project; }
    VQTitlebar* titleBar() const { return m_titleBar; }
    KXTray* tray() const { return m_tray; }
    CheckUpdateTimer& updateTimer() { return m_updateTimer; }

public slots:
    void unInitialize();
    void enter(const QString& prjId);
    void backToHome();
    void onExitedProject(const QString& prjId);
    void onNewProject();
    void onLoginOut();
    void onToPrjOverview(const QString& prjId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeUpdateTip();
    void showMaximizedOnScreen();
    bool resizableAtEdges() const;
    // Hands a move of the pointer, over the window or one of its children, to
    // the move-and-resize logic.
    void followPointer(QMouseEvent* event);
    void forgetEdge();
    // Whether the keyboard is on the page or one of its controls.
    static bool holdsKeyboard(const QWidget* page);

    MoveResizeActivity* m_moveResize = nullptr;
    HomeFrame* m_home = nullptr;
    PrjMainFrame* m_project = nullptr;
    VQTitlebar* m_titleBar = nullptr;
    CheckUpdateTimer m_updateTimer;
    KXTray* m_tray = nullptr;
    // Where the keyboard was on the home page when a project opened from it.
    QPointer<QWidget> m_homeFocus;
    // Steps of init() taken once for the life of the window.
    bool m_trayMade = false;
    bool m_updateTipPlaced = false;
    bool m_placedOnScreen = false;
};
