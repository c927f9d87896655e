#include "Task/TaskUIImpl.h"

#include "Calendar/OCalendarView.h"
#include "Task/CreateTaskDialog.h"
#include "Task/RelateWithMeFilter.h"
#include "Task/StateFilter.h"
#include "Task/TaskStorager.h"
#include "Task/TaskUiConfig.h"
#include "Task/ViewTaskDlg.h"
#include "details/TaskPageLog.h"

#include "ComboxItemValueWidget.h"
#include "ContactBook.h"
#include "ContactRecords.h"
#include "IBase.h"
#include "IDVNPrjTaskStorager.h"
#include "IProjectInfo.h"
#include "InformMsgBox.h"
#include "LocalEventReport.h"
#include "VQButton.h"
#include "WarningMsgBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

namespace {

const QString kStateFilter = QStringLiteral("state_filter");
const QString kRelateWithMeFilter = QStringLiteral("RelateWithMeFilter");
constexpr int kAllTasks = -1;
// The list push that removes tasks.
constexpr int kTasksRemoved = 3;
// The week buttons: their pictures are drawn as high as the room inside
// their border.
const QSize kWeekButtonSize(48, 16);

template <class Filter, class... Args>
std::shared_ptr<TaskFilter> newFilter(Args&&... args)
{
    return makeReleasingShared<TaskFilter>(new BaseImpl<Filter>(std::forward<Args>(args)...));
}

std::shared_ptr<TaskFilter> stateFilter(const QVariant& itemData)
{
    auto* filter = new BaseImpl<StateFilter>();
    const int status = itemData.toInt();
    if (status == kAllTasks) {
        filter->addState(1);
        filter->addState(2);
        filter->addState(0);
    } else {
        filter->addState(status);
    }
    return makeReleasingShared<TaskFilter>(filter);
}

} // namespace

TaskUIImpl::TaskUIImpl(QWidget* parent)
    : QFrame(parent)
    , m_taskTypes(QStringLiteral("f_task_type"))
{
    setUpForm();
    if (const SimpleUserInfo* me = ContactBook::currentUserInfo())
        m_userId = me->uin();
    setObjectName(QStringLiteral("OCalendarView"));
    // Before the status box gets its rows: the first row saves the filters.
    m_config = std::make_unique<TaskUiConfig>(m_userId);

    m_calendar = new OCalendarView(this);
    m_column->addWidget(m_calendar);

    connect(m_addTask, &QAbstractButton::clicked, this, &TaskUIImpl::onAddTaskDuration);
    connect(m_previousWeek, &QAbstractButton::clicked, this, &TaskUIImpl::onButtonPre);
    connect(m_currentWeek, &QAbstractButton::clicked, this, &TaskUIImpl::onButtonCurrent);
    connect(m_nextWeek, &QAbstractButton::clicked, this, &TaskUIImpl::onButtonNext);
    connect(m_onlyMine, &QAbstractButton::clicked, this, &TaskUIImpl::checkBoxClicked);
    connect(m_status, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &TaskUIImpl::setCurrentItem);

    m_status->reInitObjectName();
    m_status->setProperty("TASK_STATUS", 1);
    m_status->style()->unpolish(m_status);
    m_status->style()->polish(m_status);
    m_status->add(QStringLiteral("全部任务"), kAllTasks);
    m_status->add(QStringLiteral("已完成"), 1);
    m_status->add(QStringLiteral("已延期"), 2);

    kx_data_push_service_attach(this);
}

TaskUIImpl::~TaskUIImpl()
{
    m_config->save();
    kx_data_push_service_detach(this);
    releaseAllTasks();
    delete m_calendar;
    m_calendar = nullptr;
}

void TaskUIImpl::setUpForm()
{
    setObjectName(QStringLiteral("TaskUIImpl"));
    setWindowTitle(QStringLiteral("TaskUIImpl"));
    resize(791, 75);

    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_column = new QVBoxLayout;
    m_column->setObjectName(QStringLiteral("verticalLayout"));
    m_column->setSpacing(0);
    outer->addLayout(m_column);

    auto* header = new QHBoxLayout;
    header->setObjectName(QStringLiteral("horizontalLayout"));
    header->setSpacing(15);
    const QMargins defaults = header->contentsMargins();
    header->setContentsMargins(defaults.left(), 11, defaults.right(), 11);

    m_addTask = new VQButton(QStringLiteral("pushButtonAddTask"), this);
    m_addTask->setText(QStringLiteral("创建任务"));
    m_addTask->setFixedSize(99, 33);
    header->addWidget(m_addTask);

    m_onlyMine = new QCheckBox(QStringLiteral("只看我的"), this);
    m_onlyMine->setObjectName(QStringLiteral("checkBoxOnlyLookMine"));
    m_onlyMine->setFixedSize(90, 30);
    header->addWidget(m_onlyMine);

    m_status = new ComboxItemValueWidget(this);
    m_status->setObjectName(QStringLiteral("comboBoxStatus"));
    header->addWidget(m_status);

    header->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("labelDate"));
    header->addWidget(m_date);
    header->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_previousWeek = new QPushButton(this);
    m_previousWeek->setObjectName(QStringLiteral("pushButtonPreWeek"));
    m_previousWeek->setFixedSize(kWeekButtonSize);
    header->addWidget(m_previousWeek);
    header->addItem(new QSpacerItem(13, 20, QSizePolicy::Minimum, QSizePolicy::Minimum));

    m_currentWeek = new QPushButton(this);
    m_currentWeek->setObjectName(QStringLiteral("pushButtonCurrentWeek"));
    m_currentWeek->setFixedSize(kWeekButtonSize);
    header->addWidget(m_currentWeek);
    header->addItem(new QSpacerItem(13, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    m_nextWeek = new QPushButton(this);
    m_nextWeek->setObjectName(QStringLiteral("pushButtonNextWeek"));
    m_nextWeek->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_nextWeek->setFixedSize(kWeekButtonSize);
    header->addWidget(m_nextWeek);

    m_column->addLayout(header);
    m_addTask->setObjectName(QStringLiteral("VQButton"));
}

void TaskUIImpl::setProject(IProjectInfo* project)
{
    m_project = project;
    m_projectId = project ? project->projectId() : QString();
    const TaskUiConfig::Filters filters = m_config->get(m_projectId);
    m_onlyMine->setChecked(filters.onlyLookMine);
    m_status->setCurrentIndex(validStatusRow(filters.status));
}

void TaskUIImpl::reload()
{
    m_config->save();
    initTasks();
    refreshUI();
}

int TaskUIImpl::validStatusRow(int row) const
{
    // A row the box does not have (an edited file) shows all tasks.
    return row >= 0 && row < m_status->count() ? row : 0;
}

void TaskUIImpl::saveFilters()
{
    m_config->set(m_projectId, m_onlyMine->isChecked(), m_status->currentIndex());
}

void TaskUIImpl::releaseTask(IDVNPrjTask* task)
{
    if (!task)
        return;
    tasksChanged();
    if (task == m_viewedTask)
        m_viewedTask = nullptr;
    if (task == m_dialogTask) {
        m_dialogTaskDropped = true;
        return;
    }
    task->release();
}

void TaskUIImpl::releaseAllTasks()
{
    // The calendar's records point at the tasks.
    if (m_calendar)
        m_calendar->clearNotes();
    const QMap<QString, IDVNPrjTask*> tasks = std::exchange(m_tasks, {});
    for (IDVNPrjTask* task : tasks)
        releaseTask(task);
}

void TaskUIImpl::initTasks()
{
    m_viewedTask = nullptr;
    QList<IDVNPrjTask*> tasks;
    if (!taskStorager().enumTasks(m_projectId, tasks)) {
        // The tasks shown so far stay.
        InformMsgBox::prompt(QStringLiteral("获取任务失败！"), this);
        return;
    }
    releaseAllTasks();
    for (IDVNPrjTask* task : qAsConst(tasks)) {
        const QString id = task->taskId();
        if (m_tasks.contains(id)) {
            // The first entry of an id stays.
            task->release();
            continue;
        }
        m_tasks.insert(id, task);
    }
    tasksChanged();
}

void TaskUIImpl::refreshUI()
{
    if (m_dialogTask) {
        // A note dialog runs inside the click of one of this calendar's
        // notes: the calendar goes once that click has returned, and a new
        // one takes its place (laid out for that size now, it shows its
        // notes at once and lays nothing out again when the layout gives it
        // the same size).
        const QRect place = m_calendar->geometry();
        m_column->removeWidget(m_calendar);
        m_calendar->hide();
        m_calendar->setSink(nullptr);
        m_calendar->setNoteTexts(nullptr);
        m_retiredCalendars.append(m_calendar);
        m_calendar = newCalendar();
        m_calendar->setGeometry(place);
        m_column->addWidget(m_calendar);
    } else {
        // The first calendar, made with the page, hears nothing until then.
        attachCalendar(m_calendar);
    }

    // The calendar and its note widgets serve every refresh: it starts again
    // on the current week without filters, laid out once at the end.
    OCalendarView::LayoutHold hold(m_calendar);
    m_calendar->removeFilter(kRelateWithMeFilter);
    m_calendar->removeFilter(kStateFilter);
    fillWeek(QDate::currentDate());
    if (m_onlyMine->isChecked())
        m_calendar->addFilter(newFilter<RelateWithMeFilter>(m_userId));
    m_calendar->currentWeek();
    setCurrentItem(validStatusRow(m_config->get(m_projectId).status));
}

void TaskUIImpl::fillWeek(const QDate& day)
{
    if (m_spansStale) {
        m_spans.clear();
        m_spans.reserve(size_t(m_tasks.size()));
        for (IDVNPrjTask* task : qAsConst(m_tasks)) {
            STaskNote note;
            placeNote(task, note);
            m_spans.push_back({note.begin, note.end, task});
        }
        m_spansStale = false;
    }
    // The records a layout of that week reads: those that begin by its end
    // and end in it or later. The other tasks stay spans until a week shows
    // them; the records get their texts once their note is shown.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    const QDateTime weekEnd(monday.addDays(6), QTime(23, 59, 59));
    m_calendar->clearNotes();
    for (const TaskSpan& span : m_spans) {
        if (span.begin > weekEnd || span.end < monday)
            continue;
        STaskNote note;
        placeNote(span.task, note);
        note.hasTexts = false;
        m_calendar->addNote(note, false);
    }
}

void TaskUIImpl::showWeek(const QDate& day)
{
    OCalendarView::LayoutHold hold(m_calendar);
    fillWeek(day);
    if (day == QDate::currentDate())
        m_calendar->currentWeek();
    else if (day < m_calendar->shownDate())
        m_calendar->previousWeek();
    else
        m_calendar->nextWeek();
}

OCalendarView* TaskUIImpl::newCalendar()
{
    auto* calendar = new OCalendarView(this);
    attachCalendar(calendar);
    return calendar;
}

void TaskUIImpl::attachCalendar(OCalendarView* calendar)
{
    calendar->setSink(this);
    calendar->setNoteTexts([this](STaskNote& note) { fillTexts(note); });
    if (calendar->layout())
        calendar->layout()->setContentsMargins(0, 0, 0, 0);
}

void TaskUIImpl::fillNote(IDVNPrjTask* task, STaskNote& note) const
{
    placeNote(task, note);
    fillTexts(note);
}

void TaskUIImpl::placeNote(IDVNPrjTask* task, STaskNote& note) const
{
    note.task = task;
    note.taskId = task->taskId();
    note.begin = task->beginTime();
    note.end = task->endTime().date();
    note.status = task->taskStatus();
    const int type = task->taskType();
    if (type == 3 || type == 4) {
        // Notices and others stand on their begin day and are never late.
        note.status = 0;
        note.end = note.begin.date();
    }
}

void TaskUIImpl::fillTexts(STaskNote& note) const
{
    IDVNPrjTask* task = note.task;
    if (!task)
        return;
    note.title = task->taskDesc();
    QStringList names;
    for (const ProjectMember& member : task->members())
        names << member.name;
    note.receivers = names.join(QLatin1Char(','));
    note.playtime = task->playTime();
    note.typeText = m_taskTypes.getByValue(task->taskType(), QVariant());
    note.descType = task->descType();
    note.hasTexts = true;
}

void TaskUIImpl::addTaskNote(IDVNPrjTask* task, bool relayout)
{
    STaskNote note;
    fillNote(task, note);
    m_calendar->addNote(note, relayout);
}

void TaskUIImpl::setCurrentItem(int index)
{
    saveFilters();
    m_calendar->removeFilter(kStateFilter);
    m_calendar->addFilter(stateFilter(m_status->itemData(index, Qt::UserRole)));
}

void TaskUIImpl::checkBoxClicked()
{
    saveFilters();
    if (m_onlyMine->isChecked())
        m_calendar->addFilter(newFilter<RelateWithMeFilter>(m_userId));
    else
        m_calendar->removeFilter(kRelateWithMeFilter);
}

void TaskUIImpl::onButtonPre()
{
    showWeek(m_calendar->shownDate().addDays(-7));
}

void TaskUIImpl::onButtonNext()
{
    showWeek(m_calendar->shownDate().addDays(7));
}

void TaskUIImpl::onButtonCurrent()
{
    showWeek(QDate::currentDate());
}

void TaskUIImpl::onAddTaskDuration()
{
    if (!m_project) {
        qCDebug(lcTaskPage) << "create task: the page has no project";
        return;
    }
    IDVNPrjTask* task = m_project->newTask();
    if (!task)
        return;
    int result = QDialog::Rejected;
    {
        CreateTaskDialog dialog(task, true, this);
        m_openDialog = &dialog;
        dialog.setTitleTxt(QStringLiteral("创建任务"));
        result = dialog.exec();
        m_openDialog = nullptr;
    }
    if (result != QDialog::Accepted) {
        task->release();
        return;
    }
    LocalEventReport::report(QStringLiteral("CreateTaskClick_PC"), QStringLiteral("CalenderView"));
    const QString id = task->taskId();
    if (m_tasks.contains(id)) {
        // A push brought the new task while the dialog was closing.
        task->release();
        return;
    }
    m_tasks.insert(id, task);
    tasksChanged();
    addTaskNote(task, true);
}

void TaskUIImpl::onNoteOpened(const QString& taskId, STaskNote* note)
{
    Q_UNUSED(note) // looked up again by id: the calendar may be rebuilt meanwhile
    IDVNPrjTask* task = m_tasks.value(taskId);
    if (!task)
        return;
    taskStorager().touchTask(taskId);
    m_viewedTask = task;
    m_dialogTask = task;
    m_dialogTaskDropped = false;
    const QPointer<OCalendarView> openedIn = m_calendar;

    int result = QDialog::Rejected;
    {
        ViewTaskDlg dialog(task, this);
        m_openDialog = &dialog;
        dialog.setTitleTxt(QStringLiteral("任务详情"));
        connect(&dialog, &ViewTaskDlg::deleteTask, this, &TaskUIImpl::onDelete);
        connect(&dialog, &ViewTaskDlg::updateTask, this, [this, &dialog, task, openedIn] {
            if (!taskStorager().update(task)) {
                dialog.restoreEdit();
                WarningMsgBox::prompt(QStringLiteral("更新任务失败，有可能是网络问题"), &dialog, 2000);
                return;
            }
            showSavedTask(task, openedIn, false);
        });
        connect(&dialog, &ViewTaskDlg::markFinished, this,
                [this, task, openedIn] { showSavedTask(task, openedIn, true); });
        result = dialog.exec();
        m_openDialog = nullptr;
    }
    m_dialogTask = nullptr;
    for (OCalendarView* retired : std::exchange(m_retiredCalendars, {}))
        retired->deleteLater();
    if (m_dialogTaskDropped) {
        m_dialogTaskDropped = false;
        task->release();
        if (m_viewedTask == task)
            m_viewedTask = nullptr;
        return;
    }
    if (result == QDialog::Accepted)
        m_viewedTask = nullptr;
}

void TaskUIImpl::showSavedTask(IDVNPrjTask* task, OCalendarView* openedIn, bool finished)
{
    const QString id = task->taskId();
    if (m_tasks.value(id) != task)
        return; // removed while its dialog was open
    tasksChanged(); // its days may have changed
    STaskNote* note = m_calendar->note(id);
    if (note && m_calendar == openedIn) {
        // The record too: the status box's filter and every later layout
        // read it, while marking finished changes only the note's look.
        fillNote(task, *note);
        // The backend may have moved its begin: then the week is laid out
        // again from the records, the filled one among them.
        if (m_calendar->refileNote(id))
            return;
        if (finished)
            m_calendar->markCurrentFinished();
        else
            m_calendar->updateNote(note);
        return;
    }
    // The calendar the note was clicked in is gone: show the task afresh.
    addTaskNote(task, true);
}

void TaskUIImpl::onDelete(ViewTaskDlg* dlg, QString uid)
{
    IDVNPrjTask* task = m_tasks.value(uid);
    if (task && removeTask(task, dlg))
        deleteNote(uid);
}

bool TaskUIImpl::removeTask(IDVNPrjTask* task, QWidget* parent)
{
    const bool removed = taskStorager().remove(task);
    if (!removed)
        WarningMsgBox::prompt(QStringLiteral("删除失败"), parent, 2000);
    return removed;
}

void TaskUIImpl::deleteNote(QString uid)
{
    IDVNPrjTask* task = m_tasks.take(uid);
    // The calendar holds the shown week's records alone: a task of another
    // week has nothing there to delete.
    const bool inCalendar = !task || m_calendar->holds(uid);
    releaseTask(task);
    if (inCalendar)
        m_calendar->deleteNote(uid);
}

void TaskUIImpl::showTask(const QString& taskId, bool showInfo, QWidget* parent)
{
    IDVNPrjTask* task = nullptr;
    const int code = taskStorager().getTask(taskId, task);
    if (code != 0 || !task) {
        InformMsgBox::prompt(code == 2 ? QStringLiteral("任务已经被删除，无法查看具体的详情信息！")
                                       : QStringLiteral("获取任务详情失败，有可能是网络问题！"),
                             this);
        return;
    }
    {
        ViewTaskDlg dialog(task, parent);
        dialog.setTitleTxt(QStringLiteral("任务详情"));
        if (!showInfo)
            dialog.onSwitchInfoOrFlow();
        connect(&dialog, &ViewTaskDlg::deleteTask, this,
                [this, task](ViewTaskDlg* dlg, const QString&) { removeTask(task, dlg); });
        connect(&dialog, &ViewTaskDlg::updateTask, this, [&dialog, task] {
            if (!taskStorager().update(task)) {
                dialog.restoreEdit();
                WarningMsgBox::prompt(QStringLiteral("更新任务失败，有可能是网络问题"), &dialog, 2000);
            }
        });
        dialog.exec();
    }
    // Nobody else holds the fetched task.
    task->release();
}

void TaskUIImpl::onReceiveMessage(const MessageContext& context)
{
    // Another tab shown drops the push (showing the tab loads the tasks
    // again); a window waiting in the tray does not, or it would come back
    // with stale notes.
    if (!m_calendar || !isVisibleTo(window()) || !context.message)
        return;
    const pb_clt_t_user& message = *context.message;
    if (message.has_f_task_list()) {
        if (message.f_task_list().f_update_type() != kTasksRemoved)
            return;
        // Every listed task of this project goes, not only the first.
        for (const pb_prj_t_task& task : message.f_task_list().f_tasks()) {
            if (QString::fromStdString(task.f_prj_id()) == m_projectId)
                deleteNote(QString::fromStdString(task.f_task_id()));
        }
        return;
    }
    if (message.has_f_task_details() && message.f_task_details().has_f_task()) {
        const pb_prj_t_task& task = message.f_task_details().f_task();
        if (QString::fromStdString(task.f_prj_id()) == m_projectId && !task.f_task_id().empty())
            applyPushedTask(createPrjTaskFromPb(task));
    }
}

void TaskUIImpl::applyPushedTask(IDVNPrjTask* task)
{
    const QString id = task->taskId();
    IDVNPrjTask* held = m_tasks.value(id);
    if (held && held == m_viewedTask) {
        // The task being viewed keeps the object its dialog works on.
        task->release();
        return;
    }
    if (held)
        releaseTask(held);
    m_tasks.insert(id, task);
    tasksChanged();
    refreshUI();
}

void TaskUIImpl::notify(bool& mayClose)
{
    mayClose = true;
    if (m_openDialog)
        m_openDialog->notify(mayClose);
}
