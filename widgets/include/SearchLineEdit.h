#pragma once

#include "KXUIUtilityGlobal.h"

#include <QFrame>

class FocusLineedit;

// A search field of fixed size (252 x 34) that reports every change of its
// text: searchKey() and then searchKeyChanged(), both with the new text.
class KXUI_EXPORT SearchLineEdit : public QFrame
{
    Q_OBJECT
public:
    explicit SearchLineEdit(QWidget* parent);
    ~SearchLineEdit() override;

    // The hint shown while the field is empty.
    void setBackgroundTips(const QString& tips);
    // Empties the field (reported like any change) and shows the idle look.
    void clearText();

signals:
    void searchKeyChanged(QString text);
    void searchKey(QString text);

public slots:
    void onTextChanged(const QString& text);
    void onClearText();
    // Emits searchKey() with the text unless it is empty.
    void onSearchKey();

private:
    FocusLineedit* m_lineEdit;
};
