#pragma once

#include <QFrame>
#include <QString>

#include <memory>

class ITitleMouseMoveState;
class PictureFileWdt;
class SimpleUserInfo;
class VQAction;
class VQButton;
class VQLabel;
class VQMenu;

// The caption of the frameless main window: icon and title, the signed-in
// user's avatar and name, the set-up entry with the program menu, and the
// window buttons. Dragging it moves the main window (its parent), a double
// click maximises or restores it.
class VQTitlebar : public QFrame
{
    Q_OBJECT
public:
    explicit VQTitlebar(QWidget* parent);
    ~VQTitlebar() override;

    // Shows the user with avatarPath until the user's own avatar has arrived.
    void setUserInfo(std::shared_ptr<SimpleUserInfo> user, const QString& avatarPath);
    // Marks the maximise button ("max") for the parent's current state.
    void updateMaxButton();

    VQMenu* menu() const { return m_menu; }
    // Where Tab enters and leaves the bar: the avatar, the set-up entry and
    // the window buttons, from left to right.
    QWidget* firstFocusStop() const;
    QWidget* lastFocusStop() const;
    VQAction* versionUpdateAction() const { return m_versionUpdate; }

signals:
    void loginOut();
    void settingsChange();

public slots:
    void showSmall();
    void showMaxRestore();
    void onClose();
    void onCheckNewVer();
    void onOptions();
    void onPersonalInfo();
    void onLoginOut();
    void onSelectAvatar();
    void onReloadQss();
    void resetAvatar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    enum class MenuOpening { ByPointer, ByKey };

    void initMenu();
    // Marks the version update as the configuration says and runs the menu
    // below the set-up entry.
    void openMenu(MenuOpening opening);
    // The avatar path when its file is there, else the default picture.
    QString shownAvatar() const;

    ITitleMouseMoveState* m_state = nullptr;
    VQButton* m_maximize = nullptr;
    VQButton* m_close = nullptr;
    PictureFileWdt* m_avatar = nullptr;
    VQLabel* m_userName = nullptr;
    VQLabel* m_setUp = nullptr;
    VQMenu* m_menu = nullptr;
    VQAction* m_versionUpdate = nullptr;
    std::shared_ptr<SimpleUserInfo> m_user;
    QString m_avatarPath;
};

// The avatar shown until the user's own one has arrived.
QString defaultAvatarPicture();
