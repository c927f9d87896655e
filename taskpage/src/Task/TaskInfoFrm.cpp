/*
 * Builds a task form whose fields are registered with an ItemValueContainer bound to the task's
 * ORM row: initializeItemValues reads each field from the row, and collectItemValues checks the
 * fields' rules before values go back through the set action. Receivers bypass the container,
 * because onReceiver writes them straight into the task and the elided label only mirrors them.
 * onDone validates the form and starts the attachment uploads. commit runs as each upload ends;
 * once none is pending, it stores the attachments on the task and either emits finished or, for a
 * new task, asks the backend to create it.
 */
#include "Task/TaskInfoFrm.h"

#include "Task/AttachmentEntry.h"
#include "Task/SelectMember.h"
#include "Task/TaskAddFileDisplayWdt.h"
#include "Task/TaskStorager.h"
#include "Task/TextLimit.h"

#include "ComboxItemValueWidget.h"
#include "ContactBook.h"
#include "ContactRecords.h"
#include "DatetimeItemValueWidget.h"
#include "IDVNPrjTaskStorager.h"
#include "IPrjDataStorager.h"
#include "ItemValueRules.h"
#include "KXVoice.h"
#include "LineEditItemValueWidget.h"
#include "ProjectManager.h"
#include "TabLeavesEditor.h"
#include "TextEditItemValueWidget.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "WarningMsgBox.h"

#include <QVBoxLayout>

namespace {

// What the receiver label's style keeps beside its text.
const int kReceiverReservedWidth = 70;
int receiverDotsWidth = -1;

QString receiverPlaceholder()
{
    return QStringLiteral("接收人");
}

// The next quarter hour; a time on a quarter hour moves a whole quarter.
QDateTime nextQuarterHour()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Example: at 10:07 the remainder is 7, so 8 minutes are added, giving 10:15; at 10:15 the
    // remainder is 0 and 15 minutes are added, giving 10:30. Seconds are kept.
    return now.addSecs(60 * (15 - now.time().minute() % 15));
}

QDateTime toMinute(const QDateTime& time)
{
    // Drops seconds and milliseconds so that two times compare by the minute.
    return QDateTime(time.date(), QTime(time.time().hour(), time.time().minute()));
}

} // namespace

TaskInfoFrm::TaskInfoFrm(IDVNPrjTask* task, bool isNew, QWidget* parent)
    : KXFrame(QStringLiteral("no_border"), parent)
    , m_task(task)
    , m_items(this)
    , m_projectId(task->projectId())
    , m_isNew(isNew)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 5, 0);
    column->setSpacing(10);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);

    m_typeBox = m_items.addComboxItemValue(QStringLiteral("f_task_type"), -1);
    m_typeBox->setPlaceHolder(QStringLiteral("任务类型"));
    // Changing the type shows or hides the fields that depend on it.
    connect(m_typeBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &TaskInfoFrm::showPosition);
    m_typeBox->addRule(std::make_shared<NotSelectItemRule>(
        [this] { prompt(QStringLiteral("请选择一个任务类型!"), parentWidget()); }));
    column->addWidget(m_typeBox);

    m_positionEdit = m_items.addLineEditItemValue(QStringLiteral("f_position"), QString());
    m_positionEdit->setPlaceholderText(QStringLiteral("部位"));
    m_positionEdit->setFixedHeight(45);
    column->addWidget(m_positionEdit);

    if (task->descType() == IDVNPrjTask::kTextDescription) {
        // Only a text description gets an editable field; a voice description is played back, and
        // any other type shows neither.
        m_descEdit = m_items.addTextEditItemValue(QStringLiteral("f_task_desc"), QString());
        m_descEdit->setPlaceholderText(QStringLiteral("任务描述"));
        m_descEdit->setFixedHeight(70);
        // Tab (Ctrl+Tab too) goes on to the receivers; a description holds no tab.
        makeTabLeave(m_descEdit);
        connect(m_descEdit, &QPlainTextEdit::textChanged, this, &TaskInfoFrm::slotTextChanged);
        m_descEdit->addRule(std::make_shared<NotEmptyRule>(
            [this] { prompt(QStringLiteral("任务说明不能为空!"), parentWidget()); }));
        column->addWidget(m_descEdit);
    } else if (task->descType() == IDVNPrjTask::kVoiceDescription) {
        auto* voiceFrame = new QFrame(this);
        voiceFrame->setObjectName(QStringLiteral("voiceFrame"));
        voiceFrame->setFixedHeight(70);
        m_voice = new KXVoice(voiceFrame);
        m_voice->move(20, 10);
        // For a voice task, the description holds the voice's url, played for playTime.
        m_voice->setUrl(task->taskDesc(), task->playTime());
        column->addWidget(voiceFrame);
    }

    m_receiverLabel = new VQLabel(QStringLiteral("TaskInfoFrm_m_recevierBtn"), this);
    m_receiverLabel->setTextFormat(Qt::PlainText);
    m_receiverLabel->setCursor(Qt::PointingHandCursor);
    // Reached by Tab (while enabled); Space or Enter opens the picker as a
    // click does.
    m_receiverLabel->setFocusPolicy(Qt::StrongFocus);
    // As wide as the fields above and below it, which follow the dialog.
    m_receiverLabel->setMinimumWidth(378);
    m_receiverLabel->setFixedHeight(45);
    m_receiverLine.emplace(m_receiverLabel, receiverDotsWidth, ElidedLine::Tip::None, kReceiverReservedWidth);
    m_receiverLine->setFullText(receiverPlaceholder());
    // Queued, so the modal picker opens only after the click's own handling has returned.
    m_receiverLabel->connectClicked(this, SLOT(onReceiver()), Qt::QueuedConnection);
    column->addWidget(m_receiverLabel);

    m_deadlineCaption = new VQLabel(this);
    m_deadlineCaption->setText(QStringLiteral("截止时间"));
    column->addWidget(m_deadlineCaption);

    // This default applies when the row has no deadline, since the get action falls back to it.
    m_deadlineEdit = m_items.addDatetimeItemValue(QStringLiteral("f_task_end"), nextQuarterHour());
    if (isNew)
        m_deadlineEdit->setCurrentLater();
    // Matches the quarter-hour default.
    m_deadlineEdit->setMinuteStep(15);
    m_deadlineEdit->addRule(std::make_shared<NotLessNowTime>(
        [this] { prompt(QStringLiteral("任务截止时间不能小于当前时间哦!"), this); }));
    column->addWidget(m_deadlineEdit);

    m_attachments = new TaskAddFileDisplayWdt(this);
    // The attachments call this once their uploads end, or at once when there is nothing to
    // upload.
    m_attachments->setUploadFinishedCallback([this] { commit(); });
    if (!isNew)
        m_attachments->loadAttachments(task->attachments());
    column->addWidget(m_attachments);
    column->addStretch();

    m_doneButton = new VQButton(VQButton::DialogBlue, this);
    m_doneButton->setText(QStringLiteral("完成"));
    // Enter in a field finishes the form (and never adds a file).
    m_doneButton->setDefault(true);
    connect(m_doneButton, &QAbstractButton::clicked, this, &TaskInfoFrm::onDone);
    column->addWidget(m_doneButton);

    ostrel::IORMObejct* row = task->ormObject();
    // Both actions must be bound before initializeItemValues reads each field from the row; a
    // column the row lacks gives the field its default.
    m_items.bindSetAction([row](const QString& name, const QVariant& value) { row->setValue(name, value); });
    m_items.bindGetAction([row](const QString& name, const QVariant& defaultValue) {
        QVariant value;
        return row->getValue(name, value) ? value : defaultValue;
    });
    m_items.initializeItemValues();
    // Applies the loaded type even when loading raised no index change.
    showPosition(m_typeBox->currentIndex());
    // An existing task opens read-only; a new one opens editable.
    setReadOnly(!isNew);
}

void TaskInfoFrm::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_typeBox->setEnabled(!readOnly);
    m_positionEdit->setReadOnly(readOnly);
    if (m_descEdit)
        m_descEdit->setReadOnly(readOnly);
    m_deadlineEdit->setReadOnly(readOnly);
    // The receivers line is the picker's button only while the task is edited.
    m_receiverLabel->setEnabled(!readOnly);
    m_doneButton->setVisible(!readOnly);
    m_attachments->setReadOnly(readOnly);
}

bool TaskInfoFrm::noUploadRunning() const
{
    return m_attachments->noUploadRunning();
}

bool TaskInfoFrm::uploadInProgress() const
{
    // Unlike noUploadRunning, only records with a controller count, meaning uploads that have
    // actually started.
    for (const UploadRecord* record : m_attachments->items()) {
        if (record->controller)
            return true;
    }
    return false;
}

void TaskInfoFrm::reload()
{
    m_items.initializeItemValues();
    const QString names = receiverNames();
    // With no receivers, the placeholder comes back.
    if (names.isEmpty())
        m_receiverLine->setFullText(receiverPlaceholder());
    else
        setReceiverText(names);
}

bool TaskInfoFrm::isTransferring() const
{
    return m_attachments->isTransferring();
}

void TaskInfoFrm::pauseUploads()
{
    m_attachments->pauseUploads();
}

void TaskInfoFrm::showPosition(int index)
{
    // The type code is in the item's UserRole data; codes 1 and 2 show position and deadline, and
    // any other code hides them. Index -1 gives an invalid value, read as 0, so nothing shows.
    const int type = m_typeBox->itemData(index, Qt::UserRole).toInt();
    const bool located = type == 1 || type == 2;
    m_positionEdit->setVisible(located);
    m_deadlineCaption->setVisible(located);
    m_deadlineEdit->setVisible(located);
}

void TaskInfoFrm::slotTextChanged()
{
    // Cut to kMaxDescription (200) on each change.
    dropTextBeyond(m_descEdit, kMaxDescription);
}

void TaskInfoFrm::onReceiver()
{
    // Also guards a queued click that arrives after the form turned read-only.
    if (m_readOnly)
        return;
    const QList<ProjectMember> preselected = m_task->members();
    QList<ProjectMember> members;
    // The members are fetched fresh each time; on failure, the picker never opens.
    if (!ProjectManager::storager<IPrjDataStorager>(ST_PROJECT)->getMembers(m_projectId, members)) {
        prompt(QStringLiteral("获取项目成员失败，有可能是网络的问题!"), parentWidget());
        return;
    }
    const SimpleUserInfo* me = ContactBook::currentUserInfo();
    // The current user, when a project member, becomes the sponsor even if the picker is then
    // cancelled.
    if (me) {
        for (const ProjectMember& member : qAsConst(members)) {
            if (member == me->uin()) {
                m_task->setSponsor(member);
                break;
            }
        }
    }
    QList<SelectableMember> offered;
    for (const ProjectMember& member : qAsConst(members))
        offered.append({member, preselected.contains(member)});

    SelectMember picker(parentWidget());
    picker.setMembersAndSelection(offered);
    // If the picker is cancelled, the receivers stay as they were.
    if (picker.exec() != QDialog::Accepted)
        return;
    // The whole receiver set is replaced, not merged.
    m_chosenReceivers = picker.selectedMembers();
    m_task->clearMembers();
    for (const ProjectMember& member : qAsConst(m_chosenReceivers))
        m_task->addMember(member);
    setReceiverText(receiverNames());
}

QString TaskInfoFrm::receiverNames() const
{
    QStringList names;
    for (const ProjectMember& member : m_task->members())
        names.append(member.name);
    // Example: receivers A and B give "A,B", with no space.
    return names.join(QLatin1Char(','));
}

void TaskInfoFrm::setReceiverText(const QString& text)
{
    m_receiverLine->setFullText(text);
}

void TaskInfoFrm::resizeEvent(QResizeEvent* event)
{
    KXFrame::resizeEvent(event);
    const QString names = receiverNames();
    // Set again so the line is cut to the new width; the placeholder is left as it is.
    if (!names.isEmpty())
        setReceiverText(names);
}

QWidget* TaskInfoFrm::upperWidget(int levels)
{
    QWidget* widget = this;
    // Stops at the top: asking for 3 levels with only 2 ancestors returns the topmost one.
    for (int i = 0; i < levels && widget->parentWidget(); ++i)
        widget = widget->parentWidget();
    return widget;
}

void TaskInfoFrm::prompt(const QString& text, QWidget* over)
{
    // A null target falls back to the form.
    WarningMsgBox::prompt(text, over ? over : this, 2000);
}

void TaskInfoFrm::onDone()
{
    if (!m_isNew) {
        // An unchanged deadline may lie in the past; a changed one may not.
        m_deadlineEdit->clearRules();
        // Example: a deadline kept at yesterday 09:00 matches by the minute, so no rule is added;
        // moved to 09:15, the rule comes back and refuses a past time.
        if (toMinute(m_deadlineEdit->value().toDateTime()) != toMinute(m_task->endTime()))
            m_deadlineEdit->addRule(std::make_shared<NotLessNowTime>(
                [this] { prompt(QStringLiteral("任务截止时间不能小于当前时间哦!"), this); }));
    }
    if (!m_items.collectItemValues())
        return;
    // The receivers are the task's members; the label only shows them.
    if (m_task->members().isEmpty()) {
        // Shown three levels up, or over the topmost ancestor if there are fewer levels.
        prompt(QStringLiteral("接收人不能为空哦"), upperWidget(3));
        return;
    }
    // Stays disabled until commit gathers the attachments, so Done cannot be pressed again
    // meanwhile.
    m_doneButton->setEnabled(false);
    m_attachments->startUpload();
}

void TaskInfoFrm::commit()
{
    // Returns while any record is still UploadPending, so only the last upload to end gets past
    // this check.
    if (!m_attachments->noUploadRunning())
        return;
    // A paused or cancelled upload stops here, before the done button is enabled again.
    if (m_attachments->hasInterruptedUpload()) {
        emit userAbort();
        return;
    }

    const SimpleUserInfo* me = ContactBook::currentUserInfo();
    std::vector<pb_req_t_base_file> files;
    std::vector<pb_req_t_base_file> uploaded;
    for (const UploadRecord* record : m_attachments->items()) {
        if (record->code != UploadDone)
            continue;
        // Attachments loaded from the task pass on as stored; uploaded files get a new entry built
        // from their path and the current user.
        if (const pb_req_t_base_file* stored = m_attachments->storedEntry(record)) {
            files.push_back(*stored);
            uploaded.push_back(*stored);
            continue;
        }
        const pb_req_t_base_file file = uploadedAttachment(record->path, me);
        files.push_back(file);
        uploaded.push_back(file);
    }
    // The entries are in record order, which setRemoteKeys relies on to match tiles to entries.
    m_task->setAttachments(files);
    m_attachments->setRemoteKeys(uploaded);
    // Enabled again before creation, so a refused or unanswered create can be tried again.
    m_doneButton->setEnabled(true);

    if (!m_isNew) {
        // The attachments are now on the task; nothing is sent to the backend here.
        emit finished();
        return;
    }
    // Done again after an unanswered try, the backend is asked first whether
    // it made the task then: it is never made twice.
    switch (taskStorager().createTask(m_task)) {
    case Creation::Made:
        emit finished();
        return;
    case Creation::Refused:
        prompt(QStringLiteral("创建任务失败，有可能是网络问题"), parentWidget());
        return;
    case Creation::Unknown:
        prompt(QStringLiteral("网络异常，暂时无法确认任务是否已创建，请稍后再试！"), parentWidget());
        return;
    }
}
