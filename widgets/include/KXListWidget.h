#pragma once

#include "KXUIUtilityGlobal.h"

#include <QListWidget>
#include <QVariant>

class VQLabel;

// A list whose rows are labels carrying a value. A row added with
// addHtmlText() reports its value through clickedItem_s() when its label is
// clicked (queued). The list never draws a focus frame: with noFocusStyle it
// paints with a style that leaves the frame out, otherwise its item delegate
// drops the focus state.
class KXUI_EXPORT KXListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit KXListWidget(QWidget* parent = nullptr, bool noFocusStyle = false);

    // A row showing text; its label is empty and not clickable, so the item's
    // own text shows through.
    void add(const QString& text, const QVariant& data);
    // A row whose label shows html (rich text allowed) and reports data when
    // clicked.
    void addHtmlText(const QString& html, const QVariant& data);
    void setItemClickedSlot(QObject* receiver, const char* member);

signals:
    void clickedItem_s(QVariant data);

protected:
    bool event(QEvent* event) override;

private:
    QListWidgetItem* createItem(const QVariant& data);
    VQLabel* createWidget();
};
