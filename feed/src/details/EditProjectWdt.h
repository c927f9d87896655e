#pragma once

#include "ProjectFeedGlobal.h"
#include "details/PlainTextWdt.h"

class VQButton;

// The content of a project-change record: the new information, and "More",
// which shows the project's information page.
class PROJECTFEED_TEST_EXPORT EditProjectWdt : public PlainTextWdt
{
    Q_OBJECT
public:
    EditProjectWdt(const QVariantHash& content, QWidget* parent);

    void initContent() override;

public slots:
    void onViewProjInfo();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    VQButton* m_moreButton = nullptr;
};
