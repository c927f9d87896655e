#include "KXRightClickMenu.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QStringList>

namespace {

enum Entry { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll, EntryCount };

// The line edit's own entry texts as translated on first use, in menu order.
const QStringList& entryTexts()
{
    static const QStringList texts = [] {
        static const char* const sources[EntryCount] = {"&Undo", "&Redo",  "Cu&t",      "&Copy",
                                                        "&Paste", "Delete", "Select All"};
        QStringList list;
        for (const char* source : sources)
            list << QCoreApplication::translate("QLineEdit", source);
        return list;
    }();
    return texts;
}

QString withoutShortcutHint(const QString& text)
{
    const int tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text : text.left(tab);
}

} // namespace

KXRightClickMenu::KXRightClickMenu() = default;
KXRightClickMenu::~KXRightClickMenu() = default;

void KXRightClickMenu::popupRightClickMenu(QLineEdit* lineEdit, QContextMenuEvent* event)
{
    const QStringList& texts = entryTexts();
    if (!lineEdit || !event)
        return;
    QMenu* menu = lineEdit->createStandardContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);

    QList<QAction*> entries;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            entries << action;

    if (entries.size() == EntryCount) {
        // The editable form: every entry in its usual place.
        for (int i = 0; i < EntryCount; ++i)
            entries[i]->setText(texts[i]);
        menu->removeAction(entries[Redo]);
    } else {
        // A read-only line edit offers only some entries (copy, select all);
        // they keep their meaning and lose the shortcut hint.
        for (QAction* action : entries)
            action->setText(withoutShortcutHint(action->text()));
    }
    menu->popup(event->globalPos());
}
