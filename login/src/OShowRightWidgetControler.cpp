/*
 * Gives the single process-wide controller, created on first use and kept until the process exits.
 */
#include "details/OShowRightWidgetControler.h"

OShowRightWidgetControler& OShowRightWidgetControler::instance()
{
    static OShowRightWidgetControler controler;
    return controler;
}
