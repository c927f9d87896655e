#pragma once

#include "KXUIUtilityGlobal.h"

#include <QStyledItemDelegate>

// Editors of the milestone table: a date field with a calendar for the date
// column, a plain line edit for the event column. A cell shows its text as
// neutralisedText shows a server's text, and keeps and edits it as it is.
class KXUI_EXPORT MilestoneDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};
