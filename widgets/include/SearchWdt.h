#pragma once

#include "KXUIUtilityGlobal.h"

#include <QFrame>
#include <QPointer>
#include <QVariant>

class KXLineEdit;
class QLineEdit;
class PrjKXListWidget;
class QListWidgetItem;

// A search field with a drop-down list of results. Every change of the text
// emits searchKey(); the caller answers by filling the list with addItem().
// The user picks a result with the mouse, or with Down, the arrow keys and
// Return; mouseClicked() carries the result's data.
//
// The field and the list are children of the search widget's parent (the
// widget itself when it has none), so the list can reach out over the
// parent's other children: the search widget holds the place in the layout
// and the field lies over it.
class KXUI_EXPORT SearchWdt : public QFrame
{
    Q_OBJECT
public:
    explicit SearchWdt(QWidget* parent);
    ~SearchWdt() override;

    // Appends a result row showing text as rich text; server text in it must
    // be escaped first (escapeKeepingHighlight). Nothing before the first
    // change of the text.
    void addItem(const QString& text, const QVariant& data);
    void clearItems();
    void setBackgroundTips(const QString& tips);
    // Empties the field (reported like any change) and shows the idle look.
    void clearText();
    // The text field: where the keyboard stops on the search.
    QLineEdit* lineEdit() const;

signals:
    void searchKey(QString text);
    void mouseClicked(QVariant data);

public slots:
    // Emits mouseClicked() with the item's data as an unsigned integer.
    void itemClicked(QListWidgetItem* item);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private slots:
    void onTextChanged(const QString& text);

private:
    void initUi();
    void createList();
    QWidget* host();
    void placeLineEdit();
    void fitList();

    QPointer<KXLineEdit> m_lineEdit;
    QPointer<PrjKXListWidget> m_list;
};
