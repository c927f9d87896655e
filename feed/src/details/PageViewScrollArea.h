#pragma once

#include "DynScrollArea.h"
#include "ProjectFeedGlobal.h"

#include <QTimer>

// The project feed one page of 30 records at a time. Records that arrive
// together (a burst of pushes) are put on the shown page once, after the
// arrivals already queued; the page keeps the entries of the records it
// still shows and builds only the others. A page for which no record comes
// once every request is answered says so.
class PROJECTFEED_TEST_EXPORT PageViewScrollArea : public DynScrollArea
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 30;

    explicit PageViewScrollArea(QWidget* parent = nullptr);

    void showPage(int page);
    int currentPage() const { return m_currentPage; }
    // Page 1 again, shown when asked for (another feed was bound).
    void forgetPage() { m_currentPage = 1; }

public slots:
    void goTop() override;
    void onScrollBarValueChanged(int val) override;
    void onNewMessageReceived(bool bBackward) override;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    // The page's note that it has nothing to show, while that is so and no
    // record may still come.
    void updateEmptyNote();

    int m_pageSize = kPageSize;
    int m_currentPage = 1;
    bool m_showing = false;
    QTimer m_arrivals;
};
