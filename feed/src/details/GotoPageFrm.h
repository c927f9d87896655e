#pragma once

#include "KXFrame.h"
#include "ProjectFeedGlobal.h"

class VQButton;
class VQLineEdit;

// The "go to page" box of the page navigation: it takes any page number, and
// the button or Enter in the box goes to the page typed, or tells the user
// that there is no such page.
class PROJECTFEED_TEST_EXPORT GotoPageFrm : public KXFrame
{
    Q_OBJECT
public:
    explicit GotoPageFrm(QWidget* parent);

    // The highest page the box goes to.
    void setPageCount(int count);
    VQLineEdit* edit() const { return m_edit; }
    VQButton* button() const { return m_button; }

signals:
    void gotoPage(int idx);

public slots:
    void onGotoPage();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString missingPageText(const QString& typed, int page) const;

    int m_pageCount = 0;
    VQLineEdit* m_edit;
    VQButton* m_button;
};
