#include "details/FormScrollFit.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

FormScrollFit::FormScrollFit(QWidget* dialog, QScrollArea* scroll)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_scroll(scroll)
    , m_height(dialog->height())
{
    dialog->installEventFilter(this);
}

bool FormScrollFit::eventFilter(QObject* watched, QEvent* event)
{
    // On show the dialog is not on the screen yet: fitting now shows it in
    // its final size. A dialog nobody has placed is then placed by its own
    // show, centred over its parent's window in that size, as every dialog
    // is; the moves of fitting must not count as a place given, or it would
    // stay where it was made (the screen's top left corner).
    if (watched == m_dialog && event->type() == QEvent::Show) {
        const bool placed = m_dialog->testAttribute(Qt::WA_Moved);
        fit();
        if (!placed)
            m_dialog->setAttribute(Qt::WA_Moved, false);
    }
    return QObject::eventFilter(watched, event);
}

void FormScrollFit::fit()
{
    QWidget* form = m_scroll->widget();
    if (!form)
        return;
    const QRect screen = m_dialog->screen()->availableGeometry();
    const QRect frame = m_dialog->frameGeometry();
    const QSize decoration = frame.size() - m_dialog->size();
    const QSize before = m_dialog->size();

    const int height = qMin(m_height, screen.height() - decoration.height());
    if (height != m_dialog->height())
        m_dialog->setFixedHeight(height);
    // The bar's room is kept whether it shows or not. The dialog's own least
    // width rules over its layout's: widen the dialog itself. A hidden form
    // (the work flow shown instead) has no width of its own yet.
    activateLayout();
    if (!m_scroll->isVisibleTo(m_dialog)) {
        keepOnScreen();
        return;
    }
    const int barWidth = m_scroll->verticalScrollBar()->sizeHint().width();
    const int narrowBy =
        form->minimumSizeHint().width() + barWidth + 2 * m_scroll->frameWidth() - m_scroll->width();
    if (narrowBy > 0) {
        m_dialog->setMinimumWidth(qMin(m_dialog->width() + narrowBy, screen.width() - decoration.width()));
        activateLayout();
    }
    // Placed as it was, centred on where it was.
    const QSize growth = m_dialog->size() - before;
    if (!growth.isNull())
        m_dialog->move(m_dialog->pos() - QPoint(growth.width() / 2, growth.height() / 2));
    keepOnScreen();
}

void FormScrollFit::activateLayout()
{
    if (QLayout* layout = m_dialog->layout())
        layout->activate();
}

void FormScrollFit::keepOnScreen()
{
    const QRect screen = m_dialog->screen()->availableGeometry();
    const QRect frame = m_dialog->frameGeometry();
    // Its top left corner stays on the screen where the dialog is larger.
    const QPoint inside(qMax(screen.left(), qMin(frame.left(), screen.right() - frame.width() + 1)),
                        qMax(screen.top(), qMin(frame.top(), screen.bottom() - frame.height() + 1)));
    if (inside != frame.topLeft())
        m_dialog->move(m_dialog->pos() + inside - frame.topLeft());
}
