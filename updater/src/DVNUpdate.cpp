#include "DVNUpdate.h"

#include "TextEditItemValueWidget.h"
#include "VQButton.h"
#include "details/UpdaterResources.h"

#include <QCloseEvent>
#include <QKeyEvent>

DVNUpdate::DVNUpdate(QWidget* parent)
    : QFrame(parent)
{
    initUpdaterResources();
    m_form.setupUi(this);
    // Styled as any button of the widget library.
    m_form.updateBtn->setObjectName(QStringLiteral("VQButton"));
    m_form.versionDesc->reInitObjectName();
    m_form.versionDesc->setFocusPolicy(Qt::NoFocus);
    m_form.versionDesc->setReadOnly(true);
    if (parent)
        window()->installEventFilter(this);
}

DVNUpdate::~DVNUpdate() = default;

void DVNUpdate::setState(UIState* state)
{
    m_holder.set(state, &m_form);
}

bool DVNUpdate::isBusy() const
{
    return m_holder.current() && m_holder.current()->isBusy();
}

// The window closes through its close event (the title bar's close button
// is routed there too) or by Escape; both wait while a state is busy, since a
// half-done installation must not be cut off.
bool DVNUpdate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && isBusy()) {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
    }
    return QFrame::eventFilter(watched, event);
}

void DVNUpdate::closeEvent(QCloseEvent* event)
{
    if (isBusy())
        event->ignore();
    else
        QFrame::closeEvent(event);
}
