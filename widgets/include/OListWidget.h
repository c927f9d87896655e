#pragma once

#include "KXUIUtilityGlobal.h"

#include <QListWidget>

// A list that switches between large icons and a compact list.
class KXUI_EXPORT OListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit OListWidget(QWidget* parent = nullptr);

public slots:
    // Icons 90 × 90 on a 140 × 140 grid; the spacing stays as it is.
    virtual void onChangeViewLarger();
    // Icons 25 × 25 on a 30 × 30 grid, spacing 10, list mode.
    virtual void onChangeViewSmaller();
};
