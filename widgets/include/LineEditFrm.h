#pragma once

#include "KXUIUtilityGlobal.h"

#include <QFrame>

class QCursor;
class QHBoxLayout;
class QLineEdit;
class QValidator;
class VQLabel;
class VQLineEdit;

// A form row: a label on the left and a line edit (at most 20 characters until
// the caller says otherwise) filling the rest. With the strong-focus flag, a
// mouse release on the line edit, or Space or Enter on a read-only one, emits
// focusIn(); the project dialogs open a picker that way. The row hands its
// focus to its line edit, so a dialog orders the rows for Tab.
class KXUI_EXPORT LineEditFrm : public QFrame
{
    Q_OBJECT
public:
    LineEditFrm(const QString& text, QWidget* parent);
    ~LineEditFrm() override;

    QString text() const;
    void setText(const QString& text);
    void setPlaceholderText(const QString& text);
    void setValidator(const QValidator* validator);
    void setAlignment(Qt::Alignment alignment);
    void setReadOnly(bool readOnly);
    void setMaxLength(int length);
    void setEditCursor(const QCursor& cursor);
    void setHasStrongFocus(bool strong);
    QLineEdit* lineEditor() const;

    // Appends a widget after the line edit (a unit, say).
    void addAttachWdt(QWidget* widget);
    // Puts edit in place of the current line edit, which is destroyed. The new
    // edit is not connected to the row's signals and keeps its own limits and
    // focus policy; the row hands its focus to it.
    void resetLineEdit(VQLineEdit* edit);

signals:
    void focusIn();
    void clicked();
    void textChanged(QString newText);

private:
    QHBoxLayout* m_layout;
    VQLabel* m_label;
    VQLineEdit* m_lineEdit;
};
