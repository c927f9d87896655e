#pragma once

#include "VQLabel.h"

// The small tip that tells of a newer version; a click hides it and opens the
// updater at its update page. Its look comes from the style sheet
// ("TipUpdateWidget"). One per process, made hidden by the main window.
class TipUpdateWidget : public VQLabel
{
    Q_OBJECT
public:
    explicit TipUpdateWidget(QWidget* parent);

public slots:
    void clicked();
};

// Makes the tip as a child of parent.
void createTipUpdateWidget(QWidget* parent);
// The tip; null before createTipUpdateWidget() (or once its parent is gone).
TipUpdateWidget* tipUpdateWidget();
