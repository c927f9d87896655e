#include "CheckUpdate/TipUpdatePolicy.h"

#include "CheckUpdate/TipUpdateWidget.h"

void TipUpdatePolicy::execute()
{
    // Once per process, whichever tip policy object asks.
    static bool shown = false;
    if (shown)
        return;
    shown = true;
    if (TipUpdateWidget* tip = tipUpdateWidget())
        tip->show();
}
