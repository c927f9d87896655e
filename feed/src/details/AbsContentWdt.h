#pragma once

#include "ProjectFeedGlobal.h"

#include <QFrame>
#include <QVariantHash>

class QVBoxLayout;

// The base of every feed content widget: the record's data and attributes,
// the widget that dialogs opened from the entry use as their parent, and the
// vertical content layout. Built once: constructor, setAttrs, initContent.
class PROJECTFEED_TEST_EXPORT AbsContentWdt : public QFrame
{
    Q_OBJECT
public:
    AbsContentWdt(const QVariantHash& content, QWidget* parent);

    void setAttrs(const QVariantHash& attrs) { m_attrs = attrs; }
    void setHostWidget(QWidget* host) { m_hostWidget = host; }
    QWidget* hostWidget() const { return m_hostWidget; }

    // Builds the children from the data and attributes.
    virtual void initContent() = 0;
    // A task notification the feed received; true when this entry acted on it.
    virtual bool onTaskNotify(const QVariantHash& attachMap);

protected:
    void initLayout();
    void addContentWidget(QWidget* widget);
    void removeContentWidget(QWidget* widget);
    QVBoxLayout* contentLayout() const { return m_contentLayout; }
    // Keeps a child that is in no layout in the bottom-right corner.
    void placeAtBottomRight(QWidget* child, int right, int bottom);

    QVariantHash m_content;
    QVariantHash m_attrs;
    QWidget* m_hostWidget = nullptr;

private:
    QVBoxLayout* m_contentLayout = nullptr;
};
