#pragma once

#include <QObject>

class QScrollArea;
class QWidget;

// Sizes a dialog around the form its scroll area holds: wide enough that the
// scroll bar, when it shows, covers no field of the form, and tall enough to
// show the whole form, from the dialog's least height up to the height its
// screen offers (on a smaller screen the form scrolls). A dialog that grows
// stays on its screen. Fits again whenever the form's rows change (a row shown
// or hidden, an attachment added) while the area is shown; a hidden area
// leaves the height as it is. Belongs to the dialog. User-interface thread
// only.
class FormScrollFit : public QObject
{
public:
    FormScrollFit(QWidget* dialog, QScrollArea* scroll, int leastHeight);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the dialog stays as its height changes: its centre (when it is
    // first shown, as it was placed) or its top.
    enum class Keep { Centre, Top };

    void fit(Keep keep);
    void fitLater();
    void activateLayout();
    // Moves the shown dialog back inside its screen's free area.
    void keepOnScreen();

    QWidget* const m_dialog;
    QScrollArea* const m_scroll;
    // The form the area held when the fit was made: told apart by its
    // address alone, as its events still come while the area is destroyed.
    QObject* const m_form;
    const int m_leastHeight;
    bool m_fitPending = false;
};
