/*
 * Provides the item delegate for the milestone table. The date column is edited with a VQDateEdit
 * in MilestoneCells::dateFormat and the event column with a plain QLineEdit; every other column
 * uses the default editor. Dates go to and from the model as text in that format. An event cell
 * whose UserRole is false is a placeholder, and saving non-empty text over it makes it real.
 * Displayed text passes through neutralisedText.
 */
#include "MilestoneDelegate.h"

#include "NeutralisedText.h"
#include "VQDateEdit.h"
#include "details/MilestoneCells.h"

#include <QLineEdit>

QWidget* MilestoneDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    if (index.column() == MilestoneCells::DateColumn) {
        auto* edit = new VQDateEdit(QStringLiteral("MilestoneDelegate_DateEdit"), parent);
        edit->setDisplayFormat(MilestoneCells::dateFormat());
        // Today is only the starting date; setEditorData replaces it when the cell's text parses.
        edit->setDate(QDate::currentDate());
        return edit;
    }
    if (index.column() == MilestoneCells::EventColumn) {
        auto* edit = new QLineEdit(parent);
        edit->setFocusPolicy(Qt::StrongFocus);
        return edit;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void MilestoneDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (index.column() == MilestoneCells::DateColumn) {
        // Text that does not parse in the format leaves the editor on today's date.
        const QDate date = QDate::fromString(text, MilestoneCells::dateFormat());
        if (date.isValid())
            static_cast<VQDateEdit*>(editor)->setDate(date);
        return;
    }
    if (index.column() == MilestoneCells::EventColumn) {
        // The grey placeholder is not an event: the editor starts empty.
        const bool placeholder = !index.data(Qt::UserRole).toBool();
        static_cast<QLineEdit*>(editor)->setText(placeholder ? QString() : text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void MilestoneDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (index.column() == MilestoneCells::DateColumn) {
        // The date is written back as text in the same format, so it reads back the same next
        // time.
        model->setData(index, static_cast<VQDateEdit*>(editor)->date().toString(MilestoneCells::dateFormat()),
                       Qt::EditRole);
        return;
    }
    if (index.column() == MilestoneCells::EventColumn) {
        const QString text = static_cast<QLineEdit*>(editor)->text();
        const bool placeholder = !index.data(Qt::UserRole).toBool();
        // Text typed over a placeholder (reached by keyboard, so never pressed)
        // becomes a real event; an empty edit leaves the placeholder showing.
        if (placeholder && text.isEmpty())
            return;
        model->setData(index, text, Qt::EditRole);
        if (placeholder)
            MilestoneCells::markReal(model, index);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

QString MilestoneDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    return neutralisedText(QStyledItemDelegate::displayText(value, locale));
}
