#pragma once

#include "KXFrame.h"
#include "KXUIUtilityGlobal.h"

#include <QList>
#include <QVariant>

class QVBoxLayout;
class RecommendItem;
class VQLabel;

// A frameless panel of suggestions under a prompt. A click on a row hides the
// panel and reports the row's value; Up, Down (wrapping) and Return do the same
// from the keyboard.
class KXUI_EXPORT RecommendListFrm : public KXFrame
{
    Q_OBJECT
public:
    explicit RecommendListFrm(QWidget* parent = nullptr);
    ~RecommendListFrm() override;

#ifndef OQTUTILS_BUILD
    // The tool tip is set on the row when it is not empty.
    void addItem(const QString& text, const QString& toolTip, const int& number, const QVariant& data);
#else
    void addItem(const QString& text, const int& number, const QVariant& data);
#endif
    void resetItemList();

signals:
    void itemClicked(QVariant itemData);

#ifndef OQTUTILS_BUILD
protected slots:
    void onItemClicked(QVariant itemData);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void selectItem(int index);
#endif

private:
    RecommendItem* appendItem(const QString& text, const int& number, const QVariant& data);

    QVBoxLayout* m_mainLayout;
    QVBoxLayout* m_itemLayout;
    VQLabel* m_titleLabel;
    QList<RecommendItem*> m_items;
#ifndef OQTUTILS_BUILD
    int m_current = 0;
#endif
};
