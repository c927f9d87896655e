#pragma once

#include "KXFrame.h"
#include "KXUIUtilityGlobal.h"

// A one-pixel separator line, horizontal (QFrame::HLine) or vertical (QFrame::VLine).
class KXUI_EXPORT KXLine : public KXFrame
{
public:
    KXLine(const QString& objectName, int shape, QWidget* parent = nullptr);
    explicit KXLine(int shape, QWidget* parent = nullptr);
};
