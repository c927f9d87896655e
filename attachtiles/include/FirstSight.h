#pragma once

#include "KXAttachTilesGlobal.h"

#include <functional>

class QWidget;

// Runs the costly part of a widget (a picture to read or fetch) only once the
// widget comes into view: on the turn of the event loop after its first
// paint. A widget that is never painted (scrolled out of its view, on a page
// not shown) never runs it, and one deleted before drops it.
// User-interface thread only.
KXATTACHTILES_EXPORT void onFirstSight(QWidget* widget, std::function<void()> action);
