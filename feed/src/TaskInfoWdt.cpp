/*
 * Content widget for a task record. initContent builds it from the content hash: the description
 * as voice or text, detail lines for type, location, people and time, and an attachment row. It
 * then adds a finished mark, an operate button or, failing both, a view button, which resizeEvent
 * pins to the bottom-right corner. The operate button notifies receivers or acknowledges, as the
 * record's operate type decides, and sends through the project task storager; onTaskNotify lets a
 * later record about the same task disable it. Tasks and pictures open over m_hostWidget.
 */
#include "details/TaskInfoWdt.h"

#include "details/DynDataController.h"
#include "details/FeedAttachments.h"
#include "details/FeedText.h"
#include "details/FeedValueTables.h"
#include "details/TaskInfoLayout.h"
#include "details/VoiceLayout.h"

#include "IDVNPrjTaskStorager.h"
#include "InformMsgBox.h"
#include "KexonInformation.h"
#include "PictureFunctions.h"
#include "ProjectFeedPage.h"
#include "ProjectManager.h"
#include "VQButton.h"
#include "VQLabel.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Separates an attachment's key from its name in each attach_list entry.
const QString kAttachmentSeparator = QStringLiteral("-_-");
// Button kinds: operate types 1 and 3 notify; 2, 4 and 5 acknowledge, as in
// SDynData::taskOperateKind.
constexpr int kNotify = 1;
constexpr int kAcknowledge = 2;
constexpr int kFinished = 1;

} // namespace

TaskInfoWdt::TaskInfoWdt(const QVariantHash& content, QWidget* parent)
    : AbsContentWdt(content, parent)
{
    initLayout();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

TaskInfoWdt::~TaskInfoWdt()
{
    delete m_descLabel;
    delete m_descVoice;
    delete m_typeLine;
    delete m_locationLine;
    delete m_peopleLine;
    delete m_timeLine;
    delete m_attachmentRow;
    delete m_stateMark;
    delete m_operateButton;
    delete m_viewButton;
}

void TaskInfoWdt::initContent()
{
    const QString highlight = m_content.value(QStringLiteral("highlight")).toString();
    const QString description = m_content.value(QStringLiteral("desc")).toString();
    // A voice description gets a player instead of a label; its play time defaults to 1 when
    // missing.
    if (FeedAttachments::isVoice(description)) {
        m_descVoice = new VoiceLayout(description, m_content.value(QStringLiteral("task_desc_play_time"), 1).toInt(), this);
        contentLayout()->addLayout(m_descVoice);
    } else if (!description.isEmpty()) {
        m_descLabel = new VQLabel(QStringLiteral("TaskInfoWdt_Desc"), this);
        m_descLabel->setTextFormat(Qt::PlainText);
        m_descLabel->setWordWrap(true);
        m_descLabel->setText(FeedText::shown(description));
        addContentWidget(m_descLabel);
    }

    setInfoLine(m_typeLine, QStringLiteral("type"), highlight);
    setInfoLine(m_locationLine, QStringLiteral("location"), highlight);
    setInfoLine(m_peopleLine, QStringLiteral("people"), highlight);
    const QString type = m_content.value(QStringLiteral("type")).toString();
    // Tasks whose type name matches taskTypeName(3) or taskTypeName(4) show no time line.
    if (type != taskTypeName(3) && type != taskTypeName(4))
        setInfoLine(m_timeLine, QStringLiteral("time"), highlight);

    m_attachmentRow = createAttachmentRow();
    if (m_attachmentRow)
        contentLayout()->addLayout(m_attachmentRow);

    if (m_content.value(QStringLiteral("status"), -1).toInt() == kFinished) {
        m_stateMark = new VQLabel(QStringLiteral("TaskInfoWdt_Mark"), this);
        m_stateMark->setAlignment(Qt::AlignCenter);
        m_stateMark->setFixedSize(80, 30);
        m_stateMark->setText(taskStatusName(kFinished));
    }
    const int operateType = m_attrs.value(QStringLiteral("operate_type"), -1).toInt();
    // A missing operate_type reads as -1 and creates no button.
    if (operateType > 0)
        createOperateButton(operateType);
    if (!m_stateMark && !m_operateButton)
        createViewButton();
}

void TaskInfoWdt::setInfoLine(TaskInfoLayout*& line, const QString& key, const QString& highlight)
{
    const QString value = m_content.value(key).toString();
    // An empty value removes the line; deleting a null line does nothing.
    if (value.isEmpty()) {
        delete line;
        line = nullptr;
        return;
    }
    if (!line) {
        // Only the line whose key equals the highlight value gets the highlight object name, e.g.
        // highlight "people" styles only the people line.
        line = new TaskInfoLayout(key == highlight ? QStringLiteral("TaskInfoWdt_Highlight") : QStringLiteral("TaskInfoWdt_Info"),
                                  this);
        contentLayout()->addLayout(line);
    }
    line->setText(value);
    line->setIcon(QStringLiteral(":/icon/resources/images/task_%1.png").arg(key));
}

QHBoxLayout* TaskInfoWdt::createAttachmentRow()
{
    const QStringList entries = m_content.value(QStringLiteral("attach_list")).toStringList();
    if (entries.isEmpty())
        return nullptr;
    QHBoxLayout* row = FeedAttachments::row();
    for (const QString& entry : entries) {
        // key "-_-" name
        const QStringList parts = entry.split(kAttachmentSeparator, Qt::KeepEmptyParts);
        if (parts.size() != 2)
            continue;
        if (pictureFileType(parts.at(0)) == PictureFileKind)
            row->addWidget(FeedAttachments::thumbnail(parts.at(0), this, this));
        else
            row->addWidget(FeedAttachments::fileTile(parts.at(0), parts.at(1), this));
    }
    // If every entry was skipped, the empty row is deleted and no row is added.
    if (row->count() == 0) {
        delete row;
        return nullptr;
    }
    return row;
}

void TaskInfoWdt::createOperateButton(int operateType)
{
    // Same conditions as SDynData::taskOperateKind; without them no operate button exists and the
    // view button may take its place.
    if (operateType < 1 || operateType > 5 || !m_attrs.contains(QStringLiteral("receiver_uids"))
        || !m_attrs.contains(QStringLiteral("msgid")))
        return;
    m_operateButton = new VQButton(QStringLiteral("TaskInfoWdt_optBtn"), this);
    const int notify = (operateType == 1 || operateType == 3) ? kNotify : kAcknowledge;
    m_operateButton->setText(notify == kNotify ? QStringLiteral("立即通知他") : QStringLiteral("我知道了"));
    // The kind is kept on the button for onOperatorTask and onTaskNotify.
    m_operateButton->setProperty("notify", notify);
    // Without operator_status the button stays enabled; with it, a user already in operate_uids
    // gets it disabled, and notifying also needs a known user id.
    if (m_attrs.contains(QStringLiteral("operator_status"))) {
        const QString user = m_attrs.value(QStringLiteral("userid")).toString();
        const QStringList done = m_attrs.value(QStringLiteral("operate_uids")).toStringList();
        if (notify == kNotify)
            m_operateButton->setEnabled(!user.isEmpty() && !done.contains(user));
        else
            m_operateButton->setEnabled(!done.contains(user));
    }
    connect(m_operateButton, &QPushButton::clicked, this, &TaskInfoWdt::onOperatorTask);
}

void TaskInfoWdt::createViewButton()
{
    const QString taskId = m_content.value(QStringLiteral("taskid")).toString();
    if (taskId.isEmpty())
        return;
    m_viewButton = new VQButton(QStringLiteral("VQButton"), this);
    m_viewButton->setText(tr("View"));
    m_viewButton->setProperty("taskid", taskId);
    connect(m_viewButton, &QPushButton::clicked, this, &TaskInfoWdt::onViewTask);
}

void TaskInfoWdt::onOperatorTask()
{
    QObject* button = sender();
    // sender() is null when this is called directly rather than by the button.
    if (!button)
        return;
    const int notify = button->property("notify").toInt();
    const int operateType = m_attrs.value(QStringLiteral("operate_type"), -1).toInt();
    const QString messageId = m_attrs.value(QStringLiteral("msgid")).toString();
    const QStringList receivers = m_attrs.value(QStringLiteral("receiver_uids")).toStringList();
    if (operateType < 1 || receivers.isEmpty() || messageId.isEmpty())
        return;
    const QString taskId = m_content.value(QStringLiteral("taskid")).toString();
    IDVNPrjTaskStorager* storager = ProjectManager::storager<IDVNPrjTaskStorager>(ST_PROJECT_TASK);

    // Each request waits for its answer in a nested event loop, in which a
    // push may rebuild the page and take this entry along.
    QPointer<TaskInfoWdt> self(this);
    bool sent = true;
    // Notifying calls the storager once per receiver with that receiver; acknowledging calls
    // notifyTask once per receiver with the same arguments. The loop stops at the first failure.
    for (const QString& receiver : receivers) {
        sent = notify == kNotify ? storager->notifyTaskReceiver(taskId, operateType, receiver, messageId)
                                 : storager->notifyTask(taskId, operateType, messageId);
        if (!self)
            return;
        if (!sent)
            break;
    }
    // The button is disabled only when every call succeeded.
    if (sent)
        disableOperateButton();
    else
        InformMsgBox::prompt(QStringLiteral("通知用户失败"), this);
}

void TaskInfoWdt::disableOperateButton()
{
    // Sets the disabled attribute directly and repaints; callers need an existing operate button.
    m_operateButton->setAttribute(Qt::WA_Disabled, true);
    m_operateButton->update();
}

void TaskInfoWdt::onViewTask()
{
    QObject* button = sender();
    const QString taskId = button ? button->property("taskid").toString() : QString();
    KexonInformation* host = ProjectFeedPage::infoInterface();
    if (taskId.isEmpty() || !host)
        return;
    host->openTaskInfo(taskId, true, m_hostWidget);
}

void TaskInfoWdt::onViewPicture(QVariant pathVar)
{
    const QString key = pathVar.toString();
    if (!key.isEmpty())
        FeedAttachments::viewPicture(key, m_hostWidget);
}

bool TaskInfoWdt::onTaskNotify(const QVariantHash& attachMap)
{
    // The incoming task id is compared with the one in this record's attrs.
    if (attachMap.value(QStringLiteral("taskid")) != m_attrs.value(QStringLiteral("taskid")) || !m_operateButton)
        return false;
    const int ownType = m_attrs.value(QStringLiteral("operate_type"), -1).toInt();
    const int theirType = attachMap.value(QStringLiteral("operate_type"), -1).toInt();
    const int notify = m_operateButton->property("notify").toInt();
    // A notify button is disabled by the matching answer, e.g. own type 1 with incoming 2, or own
    // 3 with incoming 4; own 1 with incoming 4 stays enabled.
    if (notify == kNotify && ((theirType == 2 && ownType == 1) || (theirType == 4 && ownType == 3))) {
        disableOperateButton();
        return true;
    }
    // An acknowledge button is disabled by any notice about the same task.
    if (notify == kAcknowledge) {
        disableOperateButton();
        return true;
    }
    return false;
}

void TaskInfoWdt::resizeEvent(QResizeEvent* event)
{
    AbsContentWdt::resizeEvent(event);
    // Each corner widget that exists sits 20 pixels from the right and bottom edges after the base
    // class has resized.
    for (QWidget* corner : {static_cast<QWidget*>(m_stateMark), static_cast<QWidget*>(m_operateButton),
                            static_cast<QWidget*>(m_viewButton)}) {
        if (corner)
            placeAtBottomRight(corner, 20, 20);
    }
}
