#pragma once

#include "KXUIUtilityGlobal.h"

#include <QTabWidget>

class CustomTabStyle;

// The project page's tab widget: tabs on the left, drawn by CustomTabStyle
// with a count on tabs that have news.
class KXUI_EXPORT TabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit TabWidget(QWidget* parent);
    ~TabWidget() override;

    // The count drawn on that tab (0 draws none); repaints.
    void setNeedUpdated(int index, int count);
    // The count drawn on that tab.
    int needUpdated(int index) const;

private:
    CustomTabStyle* m_tabStyle;
};
