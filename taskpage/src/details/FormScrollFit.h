#pragma once

#include <QObject>

class QScrollArea;
class QWidget;

// Fits a task dialog of fixed height to the form its scroll area holds and to
// its screen, each time the dialog is shown: wide enough that the scroll bar,
// when it shows, covers no field of the form, but never wider than its
// screen's free area; its own height, or the screen's free height where that
// is less (the form scrolls within it); and inside that area. The least
// width it gives stays when the work flow takes the form's place and gives
// it back. Belongs to the dialog. User-interface thread only.
class FormScrollFit : public QObject
{
public:
    FormScrollFit(QWidget* dialog, QScrollArea* scroll);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();
    void activateLayout();
    // Moves the shown dialog back inside its screen's free area.
    void keepOnScreen();

    QWidget* const m_dialog;
    QScrollArea* const m_scroll;
    // The height the dialog was given.
    const int m_height;
};
