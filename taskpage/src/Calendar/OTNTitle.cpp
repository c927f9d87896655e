/*
 * The title line: a bold, centred, 14-pixel label that shows its whole text as a tool tip when
 * cut, and whose state property setStatus() sets.
 */
#include "Calendar/OTNTitle.h"

#include "Calendar/details/Repolish.h"

namespace {
int titleDotsWidth = -1;
}

OTNTitle::OTNTitle(QWidget* parent)
    : ElidedLineLabel(parent, titleDotsWidth, Tip::WholeTextWhenCut)
{
    setObjectName(QStringLiteral("OTNTitle"));
    QFont titleFont = font();
    titleFont.setFamily(QStringLiteral("微软雅黑"));
    titleFont.setPixelSize(14);
    titleFont.setBold(true);
    setFont(titleFont);
    setAlignment(Qt::AlignCenter);
}

void OTNTitle::setStatus(int status)
{
    setTaskStateProperty(this, status);
}
