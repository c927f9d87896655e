#pragma once

class QWidget;

// The margin around a frameless window's painted panel, where its shadow is
// drawn. It is see-through only while a compositing manager runs, which blends
// it with what lies below. On an X server without one, see-through pixels come
// out black: there the window is cut to its panel instead (a mask that follows
// every resize), so it shows neither a shadow nor a black frame. Other
// platforms compose windows themselves. Called from the window's constructor,
// before the window is shown; a later call replaces an earlier one's panel.
// User-interface thread only.

// For a window painted with drawVQDialogShadow.
void keepDialogShadowMargin(QWidget* window);

// For a window painted with drawShadow.
void keepNoticeShadowMargin(QWidget* window);
