#pragma once

#include "ProjectFeedGlobal.h"
#include "details/AbsContentWdt.h"

#include <QVariant>

class QHBoxLayout;
class TaskInfoLayout;
class VoiceLayout;
class VQButton;
class VQLabel;

// The content of a task record: the description (text or voice), the task's
// type, place, people and end, its attachments, and in the bottom-right
// corner the mark of a finished task, the button that notifies the task's
// receivers or acknowledges the message, or "View".
class PROJECTFEED_TEST_EXPORT TaskInfoWdt : public AbsContentWdt
{
    Q_OBJECT
public:
    TaskInfoWdt(const QVariantHash& content, QWidget* parent);
    ~TaskInfoWdt() override;

    void initContent() override;
    bool onTaskNotify(const QVariantHash& attachMap) override;

public slots:
    void onOperatorTask();
    void onViewTask();
    void onViewPicture(QVariant pathVar);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setInfoLine(TaskInfoLayout*& line, const QString& key, const QString& highlight);
    QHBoxLayout* createAttachmentRow();
    void createOperateButton(int operateType);
    void createViewButton();
    void disableOperateButton();

    VQLabel* m_descLabel = nullptr;
    VoiceLayout* m_descVoice = nullptr;
    TaskInfoLayout* m_typeLine = nullptr;
    TaskInfoLayout* m_locationLine = nullptr;
    TaskInfoLayout* m_peopleLine = nullptr;
    TaskInfoLayout* m_timeLine = nullptr;
    QHBoxLayout* m_attachmentRow = nullptr;
    VQLabel* m_stateMark = nullptr;
    VQButton* m_operateButton = nullptr;
    VQButton* m_viewButton = nullptr;
};
