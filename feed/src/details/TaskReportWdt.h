#pragma once

#include "ProjectFeedGlobal.h"
#include "details/AbsContentWdt.h"

#include <QVariant>

class QHBoxLayout;
class QVBoxLayout;
class VoiceLayout;
class VQButton;
class VQLabel;

// The content of a work-report record: the report (text or voice) with its
// attachments, then "Come from task " and the task's description, and "View",
// which opens the task on its work flow.
class PROJECTFEED_TEST_EXPORT TaskReportWdt : public AbsContentWdt
{
    Q_OBJECT
public:
    TaskReportWdt(const QVariantHash& content, QWidget* parent);
    ~TaskReportWdt() override;

    void initContent() override;

public slots:
    void onViewPicture(QVariant pathVar);
    void onViewInfo();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QVBoxLayout* m_reportBlock = nullptr;
    QHBoxLayout* m_attachmentRow = nullptr;
    VQLabel* m_taskDescLabel = nullptr;
    VoiceLayout* m_taskDescVoice = nullptr;
    VQLabel* m_spacer = nullptr;
    VQLabel* m_reportText = nullptr;
    VoiceLayout* m_reportVoice = nullptr;
    VQButton* m_viewButton = nullptr;
};
