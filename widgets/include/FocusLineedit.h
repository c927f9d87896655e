#pragma once

#include "KXUIUtilityGlobal.h"

#include <QLineEdit>

// A line edit with two looks: the focus style sheet while it has the focus or
// holds text, the normal style sheet while it is empty and without focus.
class KXUI_EXPORT FocusLineedit : public QLineEdit
{
    Q_OBJECT
public:
    explicit FocusLineedit(QWidget* parent);

    // Both only store the sheet; it takes effect at the next focus change.
    void setFocusStyleSheet(const QString& sheet);
    void setNormalStyleSheet(const QString& sheet);
    void applyNormalStyleSheet();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_focusStyleSheet;
    QString m_normalStyleSheet;
};
