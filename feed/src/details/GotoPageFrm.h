#pragma once

#include "KXFrame.h"
#include "ProjectFeedGlobal.h"

class QIntValidator;
class VQButton;
class VQLineEdit;

// The "go to page" box of the page navigation.
class PROJECTFEED_TEST_EXPORT GotoPageFrm : public KXFrame
{
    Q_OBJECT
public:
    explicit GotoPageFrm(QWidget* parent);

    // The highest page the box accepts.
    void setPageCount(int count);
    VQLineEdit* edit() const { return m_edit; }
    VQButton* button() const { return m_button; }

signals:
    void gotoPage(int idx);

public slots:
    void onGotoPage();

private:
    VQLineEdit* m_edit;
    QIntValidator* m_validator;
    VQButton* m_button;
};
