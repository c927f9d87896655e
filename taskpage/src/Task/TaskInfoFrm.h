#pragma once

#include "details/ElidedLine.h"

#include "ItemValueContainer.h"
#include "KXFrame.h"
#include "ProjectValues.h"

#include <QList>

#include <optional>

class ComboxItemValueWidget;
class DatetimeItemValueWidget;
class IDVNPrjTask;
class KXVoice;
class LineEditItemValueWidget;
class TaskAddFileDisplayWdt;
class TextEditItemValueWidget;
class VQButton;
class VQLabel;

// Shows and edits one project task: type, position, description (text or
// voice), receivers, deadline and attachments. A new task is created on the
// backend once its attachments are uploaded; an existing one is only filled,
// its dialog saves it.
class TaskInfoFrm : public KXFrame
{
    Q_OBJECT
public:
    static const int kMaxDescription = 200;

    TaskInfoFrm(IDVNPrjTask* task, bool isNew, QWidget* parent);

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    bool noUploadRunning() const;
    // Some upload is on its way (not only waiting for the done button).
    bool uploadInProgress() const;
    // Shows the task's values again (after they were put back).
    void reload();
    bool isTransferring() const;
    void pauseUploads();

    ComboxItemValueWidget* typeBox() const { return m_typeBox; }
    LineEditItemValueWidget* positionEdit() const { return m_positionEdit; }
    TextEditItemValueWidget* descEdit() const { return m_descEdit; }
    KXVoice* voice() const { return m_voice; }
    VQLabel* receiverLabel() const { return m_receiverLabel; }
    VQLabel* deadlineCaption() const { return m_deadlineCaption; }
    DatetimeItemValueWidget* deadlineEdit() const { return m_deadlineEdit; }
    VQButton* doneButton() const { return m_doneButton; }
    TaskAddFileDisplayWdt* attachments() const { return m_attachments; }

signals:
    void finished();
    void userAbort();

public slots:
    void onReceiver();
    void showPosition(int index);
    void slotTextChanged();
    void onDone();
    // Runs after each upload ends; goes on once none runs any more.
    void commit();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setReceiverText(const QString& text);
    QString receiverNames() const;
    QWidget* upperWidget(int levels);
    void prompt(const QString& text, QWidget* over);

    IDVNPrjTask* m_task;
    ItemValueContainer m_items;
    QString m_projectId;
    QList<ProjectMember> m_chosenReceivers;
    LineEditItemValueWidget* m_positionEdit = nullptr;
    ComboxItemValueWidget* m_typeBox = nullptr;
    TextEditItemValueWidget* m_descEdit = nullptr;
    KXVoice* m_voice = nullptr;
    VQLabel* m_receiverLabel = nullptr;
    // The receivers' names on the label, cut to its width less the room its
    // style keeps for the picker's mark.
    std::optional<ElidedLine> m_receiverLine;
    DatetimeItemValueWidget* m_deadlineEdit = nullptr;
    VQButton* m_doneButton = nullptr;
    bool m_readOnly = false;
    VQLabel* m_deadlineCaption = nullptr;
    bool m_isNew;
    TaskAddFileDisplayWdt* m_attachments = nullptr;
};
