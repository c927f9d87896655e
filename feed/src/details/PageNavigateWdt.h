#pragma once

#include "KXFrame.h"
#include "ProjectFeedGlobal.h"

#include <QList>

class GotoPageFrm;
class QHBoxLayout;
class VQButton;
class VQLabel;

// The page buttons under the project feed: Previous, nine page buttons with
// an ellipsis on each side where pages are left out, a go-to box and Next.
class PROJECTFEED_TEST_EXPORT PageNavigateWdt : public KXFrame
{
    Q_OBJECT
public:
    static constexpr int kButtonCount = 9;

    explicit PageNavigateWdt(QWidget* parent);

    // Back to page 1 of nothing.
    void reset();
    void setTotalCount(int count);
    int currentPage() const { return m_currentPage; }
    int pageCount() const;

    const QList<VQButton*>& pageButtons() const { return m_pageButtons; }
    VQButton* previousButton() const { return m_previous; }
    VQButton* nextButton() const { return m_next; }
    VQLabel* leftEllipsis() const { return m_leftEllipsis; }
    VQLabel* rightEllipsis() const { return m_rightEllipsis; }
    GotoPageFrm* gotoFrame() const { return m_goto; }

signals:
    void pageChanged(int pageIdx);

public slots:
    void onPreviousPage();
    void onNextPage();
    void onGotoPage();
    void onGotoPage(int idx);

private:
    void selectPage(int page);
    void updateButtons(int current);
    void showPageOn(VQButton* button, int page, int current);

    int m_pageSize = 30;
    int m_currentPage = 1;
    int m_totalCount = 0;
    VQButton* m_previous;
    VQButton* m_next;
    GotoPageFrm* m_goto;
    QHBoxLayout* m_buttonRow;
    VQLabel* m_leftEllipsis;
    VQLabel* m_rightEllipsis;
    QList<VQButton*> m_pageButtons;
};
