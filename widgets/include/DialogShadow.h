#pragma once

#include "KXUIUtilityGlobal.h"

class QString;
class QWidget;

// The older build (oqtutils) keeps these to itself: its dialogs paint their
// shadows and nothing outside reaches them.
#if !defined(OQTUTILS_BUILD)
#define KXUI_SHADOW_EXPORT KXUI_EXPORT
#else
#define KXUI_SHADOW_EXPORT
#endif

#if !defined(OQTUTILS_BUILD) || defined(KXUIUTILITY_LIBRARY)
// Exported with plain (unmangled) names.
extern "C" {

// The panel of a dialog: a white rounded rectangle inset 10 pixels, outlined by
// a thin dark ring that fades outwards. Painted from the widget's paintEvent.
KXUI_SHADOW_EXPORT void drawVQDialogShadow(QWidget* widget);

// The softer panel of notices: inset 15 pixels, outlined by a wide light-grey
// glow.
KXUI_SHADOW_EXPORT void drawShadow(QWidget* widget);

// The widget itself or the nearest of its next 100 ancestors whose class name
// equals `className`; the widget itself when none does; null for null.
KXUI_SHADOW_EXPORT QWidget* findVequaWdt(const QString& className, QWidget* widget);
}
#endif
