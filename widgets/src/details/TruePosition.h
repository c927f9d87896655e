#pragma once

class QWidget;

// Keeps Qt's idea of where a top-level window is equal to where it is on the
// screen. Under an X window manager that frames windows (openbox, for one),
// Qt may learn a new window's position while the manager has put it into a
// frame that is not yet placed, and then believe the window sits at the
// screen's top left corner: everything placed from that belief goes wrong
// (its drop-down lists, the dialogs and banners opened over it, dragging it
// by its title). So once the window is first painted after each showing (the
// manager has placed it by then), and after each move Qt learns from the
// window system (the manager's word may come late, after that painting), its
// position is asked of the X server, taken into Qt's pixels (scaled by the
// device pixel ratio), and Qt is told when it differs; a move the program has
// asked for and the manager not yet carried out is kept. Elsewhere than on X
// nothing is done. Called once, from the window's constructor.
// User-interface thread only.
void keepTruePosition(QWidget* window);
