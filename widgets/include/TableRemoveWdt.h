#pragma once

#include "KXUIUtilityGlobal.h"

#include <QWidget>

// The cell widget that holds a row's remove button. It passes pointer moves on
// to the table (in the table's coordinates), so hovering it colours the row.
class KXUI_EXPORT TableRemoveWdt : public QWidget
{
    Q_OBJECT
public:
    explicit TableRemoveWdt(QWidget* parent = nullptr);

signals:
    void movePos(QPoint pos);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};
