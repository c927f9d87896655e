#include "TabLeavesEditor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

// Ctrl+Tab would reach no one: it is handed on as the same Tab without Ctrl,
// which the editor passes to the next field.
class CtrlTabAsTab : public QObject
{
public:
    explicit CtrlTabAsTab(QPlainTextEdit* editor)
        : QObject(editor)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || !(modifiers & Qt::ControlModifier)
            || (modifiers & (Qt::AltModifier | Qt::MetaModifier)))
            return false;
        QKeyEvent plain(QEvent::KeyPress, key->key(), modifiers & ~Qt::ControlModifier);
        QCoreApplication::sendEvent(watched, &plain);
        return true;
    }
};

} // namespace

void makeTabLeave(QPlainTextEdit* editor)
{
    editor->setTabChangesFocus(true);
    editor->installEventFilter(new CtrlTabAsTab(editor));
}
