#pragma once

#include "KXUIUtilityGlobal.h"

#include <QFrame>

class QHBoxLayout;
class QToolButton;

// A horizontal strip of tool buttons, filled from either end.
class KXUI_EXPORT ToolbarFrame : public QFrame
{
    Q_OBJECT
public:
    explicit ToolbarFrame(QWidget* parent);
    ~ToolbarFrame() override;

    // A null button is ignored.
    void prependToolBtn(QToolButton* button);
    void appendToolBtn(QToolButton* button);
    void prependStrech(int stretch);
    void appendStrech(int stretch);

private:
    QHBoxLayout* m_layout;
};
