#pragma once

#include "KXUIUtilityGlobal.h"

#include <QDialog>

class MoveResizeActivity;

// A modal dialog without a window frame that is dragged and resized by itself.
class KXUI_EXPORT OFramelessDlg : public QDialog
{
    Q_OBJECT
public:
    explicit OFramelessDlg(QWidget* parent = nullptr);
    ~OFramelessDlg() override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    MoveResizeActivity* m_activity;
};
