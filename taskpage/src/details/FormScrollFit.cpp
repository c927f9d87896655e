#include "details/FormScrollFit.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

FormScrollFit::FormScrollFit(QWidget* dialog, QScrollArea* scroll, int leastHeight)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_scroll(scroll)
    , m_form(scroll->widget())
    , m_leastHeight(leastHeight)
{
    dialog->installEventFilter(this);
    m_form->installEventFilter(this);
}

bool FormScrollFit::eventFilter(QObject* watched, QEvent* event)
{
    // On show the dialog is not on the screen yet: fitting now shows it in
    // its final size. A dialog nobody has placed is then placed by its own
    // show, centred over its parent's window in that size, as every dialog
    // is; the moves of fitting must not count as a place given, or it would
    // stay where it was made (the screen's top left corner). A form's rows
    // change its layout, which settles after this event: fit once it has.
    if (watched == m_dialog && event->type() == QEvent::Show) {
        const bool placed = m_dialog->testAttribute(Qt::WA_Moved);
        fit(Keep::Centre);
        if (!placed)
            m_dialog->setAttribute(Qt::WA_Moved, false);
    } else if (watched == m_form && event->type() == QEvent::LayoutRequest)
        fitLater();
    return QObject::eventFilter(watched, event);
}

void FormScrollFit::fitLater()
{
    if (m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        fit(Keep::Top);
    });
}

void FormScrollFit::fit(Keep keep)
{
    QWidget* form = m_scroll->widget();
    if (!m_dialog->isVisible() || !m_scroll->isVisible() || !form)
        return;
    const QSize before = m_dialog->size();

    // The bar's room is kept whether it shows or not. The dialog's own least
    // width rules over its layout's: widen the dialog itself.
    const int barWidth = m_scroll->verticalScrollBar()->sizeHint().width();
    const int narrowBy =
        form->minimumSizeHint().width() + barWidth + 2 * m_scroll->frameWidth() - m_scroll->width();
    if (narrowBy > 0)
        m_dialog->setMinimumWidth(m_dialog->width() + narrowBy);
    activateLayout();

    const int formWidth = m_scroll->viewport()->width();
    const int needed = form->hasHeightForWidth() ? form->heightForWidth(formWidth) : form->sizeHint().height();
    const int screenHeight = m_dialog->screen()->availableGeometry().height();
    const int height =
        qMin(qMax(m_leastHeight, m_dialog->height() + needed - m_scroll->viewport()->height()), screenHeight);
    if (height != m_dialog->height()) {
        m_dialog->setFixedHeight(height);
        activateLayout();
    }
    const QSize growth = m_dialog->size() - before;
    if (keep == Keep::Centre && !growth.isNull())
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
