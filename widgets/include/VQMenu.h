#pragma once

#include "KXUIUtilityGlobal.h"

#include <QMenu>

#include <set>

// A menu that marks some of its entries with a small red dot. While a marked
// entry is drawn the menu carries the dynamic property "update_type" = 1, so the
// style sheet can style marked entries apart.
class KXUI_EXPORT VQMenu : public QMenu
{
    Q_OBJECT
public:
    explicit VQMenu(QWidget* parent);
    ~VQMenu() override;

    // Neither repaints: the marks show at the menu's next paint.
    void setNeedUpdate(QAction* action);
    void cancelNeedUpdate(QAction* action);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void actionEvent(QActionEvent* event) override;

private:
    void setUpdateType(int value);

    std::set<QAction*> m_marked;
    // True while the paint re-applies the style for the marks.
    bool m_restyling = false;
};
