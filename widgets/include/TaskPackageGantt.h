#pragma once

#include "KXUIUtilityGlobal.h"

#include <QWidget>

// The bar of a task package (a summary task): a band across the whole width
// with a downward point under each end.
class KXUI_EXPORT TaskPackageGantt : public QWidget
{
    Q_OBJECT
public:
    explicit TaskPackageGantt(QWidget* parent = nullptr);
    ~TaskPackageGantt() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
