#pragma once

#include "FocusLineedit.h"
#include "KXListWidget.h"

#include <QPointer>

class SearchWdt;

// The field of the search widget: Down moves the focus into the result list;
// losing the focus to anything but the list hides the list.
class KXLineEdit : public FocusLineedit
{
public:
    explicit KXLineEdit(QWidget* parent);

    void setPopup(QWidget* popup) { m_popup = popup; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointer<QWidget> m_popup;
};

// The result list of the search widget: Return picks the current row; losing
// the focus to anything but the field hides the list.
class PrjKXListWidget : public KXListWidget
{
public:
    explicit PrjKXListWidget(QWidget* parent);

    void setLineEdit(QWidget* lineEdit) { m_lineEdit = lineEdit; }
    void setOwner(SearchWdt* owner) { m_owner = owner; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointer<QWidget> m_lineEdit;
    QPointer<SearchWdt> m_owner;
};
