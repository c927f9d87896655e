#pragma once

#include "KXUIUtilityGlobal.h"

#include <QLayout>
#include <QList>
#include <QStyle>

// Places its items left to right and starts a new row when the next item would
// cross the right edge, like words in a paragraph. Its height follows its width.
class KXUI_EXPORT FlowLayout : public QLayout
{
public:
    // A spacing of -1 leaves the gap to the style; a margin of -1 leaves the
    // margins to the style.
    FlowLayout(QWidget* parent, int margin = -1, int hSpacing = -1, int vSpacing = -1);
    explicit FlowLayout(int margin = -1, int hSpacing = -1, int vSpacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    int horizontalSpacing() const;
    int verticalSpacing() const;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;

private:
    // Lays the items out in rect (or only measures them) and returns the height used.
    int doLayout(const QRect& rect, bool measureOnly) const;
    int smartSpacing(QStyle::PixelMetric metric) const;

    QList<QLayoutItem*> m_items;
    int m_hSpace;
    int m_vSpace;
};
