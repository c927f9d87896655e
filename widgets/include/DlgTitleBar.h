#pragma once

#include "KXUIUtilityGlobal.h"

#include <QFrame>

class QHBoxLayout;
class VQButton;
class VQLabel;

// The title bar of the system's dialogs: title, close button and, on demand,
// a back button, an icon and a minimise button. Its look comes from the style
// sheet through the object names of its children.
class KXUI_EXPORT DlgTitleBar : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kHeight = 55;

    explicit DlgTitleBar(QWidget* parent);
    DlgTitleBar(const QString& title, QWidget* parent);

    void setTitleTxt(const QString& title);
    // One back button at most; it emits back().
    void addBackButton();
    void setBackButtonVisible(bool visible);
    // Every call adds another icon label in front.
    void addIcon();
    // Every call adds another minimise button just before the close button; it
    // minimises the bar's parent widget at the time of the call.
    void addMinButton();

signals:
    void closeSignal();
    void back();

private:
    QHBoxLayout* m_layout;
    VQLabel* m_title;
    VQButton* m_close;
    VQButton* m_back = nullptr;
};
