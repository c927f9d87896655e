/*
 * Declares a scroll area around one recommendation list, repeating the list's add, reset and click
 * interface so that callers use the area alone.
 */
#pragma once

#include "KXScrollArea.h"
#include "KXUIUtilityGlobal.h"

#include <QVariant>

class RecommendListFrm;

// The recommendation list in a scroll area of its own.
class KXUI_EXPORT RecommendScroll : public KXScrollArea
{
    Q_OBJECT
public:
    explicit RecommendScroll(QWidget* parent = nullptr);
    ~RecommendScroll() override;

#ifndef OQTUTILS_BUILD
    void addItem(const QString& text, const QString& toolTip, const int& number, const QVariant& data);
#else
    // The older build's form has no tool tip, like the list's own addItem there.
    void addItem(const QString& text, const int& number, const QVariant& data);
#endif
    void resetItemList();

signals:
    void itemClicked(QVariant itemData);

private:
    RecommendListFrm* m_list;
};
