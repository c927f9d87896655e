#pragma once

#include <QFrame>
#include <QString>

// The avatar picker and uploader, shown by the title bar as the lower half of
// its "选择头像" dialog. The picker of the program derives from it and
// registers its factory with ShellPages.
class SelectAvatar : public QFrame
{
    Q_OBJECT
public:
    explicit SelectAvatar(QWidget* parent) : QFrame(parent) {}

    // Shows that picture as the current avatar.
    virtual void setAvatarPath(const QString& path) = 0;

signals:
    // A newly chosen avatar has been uploaded (its dialog is closed first).
    void finish();
};
