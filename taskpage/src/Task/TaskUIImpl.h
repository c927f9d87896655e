#pragma once

#include "Calendar/STaskNote.h"
#include "CloseObserver.h"
#include "KxDataPushService.h"

#include "PropertyConfig.h"

#include <QFrame>
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class ComboxItemValueWidget;
class IDVNPrjTask;
class IProjectInfo;
class OCalendarView;
class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TaskUiConfig;
class ViewTaskDlg;
class VQButton;

// The tasks of one project as notes in a week calendar, under a header row
// with the create button, the "only mine" box, the status box and the week
// buttons. Loads the tasks through the project-task storager, keeps the
// filters per project, follows task pushes while it is shown, and runs the
// task dialogs.
class TaskUIImpl : public QFrame, public IOCalendarViewSink, public KxDataPushServiceObserver, public CloseObserver
{
    Q_OBJECT
public:
    explicit TaskUIImpl(QWidget* parent);
    ~TaskUIImpl() override;

    // The project stays the caller's. Puts its stored filters into the header.
    void setProject(IProjectInfo* project);
    // Loads the tasks again and shows them on the current week.
    void reload();
    // Fetches the task and runs its view dialog, on the work flow when
    // showInfo is false. The page's tasks and calendar are not touched.
    void showTask(const QString& taskId, bool showInfo, QWidget* parent);
    void addTaskNote(IDVNPrjTask* task, bool relayout);
    void fillNote(IDVNPrjTask* task, STaskNote& note) const;
    // The parts of fillNote: where and how the note stands, then its texts.
    void placeNote(IDVNPrjTask* task, STaskNote& note) const;
    void fillTexts(STaskNote& note) const;

    void onNoteOpened(const QString& taskId, STaskNote* note) override;
    void onReceiveMessage(const MessageContext& context) override;
    void notify(bool& mayClose) override;

    OCalendarView* calendar() const { return m_calendar; }
    VQButton* addTaskButton() const { return m_addTask; }
    QCheckBox* onlyMineBox() const { return m_onlyMine; }
    ComboxItemValueWidget* statusBox() const { return m_status; }
    QPushButton* previousWeekButton() const { return m_previousWeek; }
    QPushButton* currentWeekButton() const { return m_currentWeek; }
    QPushButton* nextWeekButton() const { return m_nextWeek; }
    // The page's task with that id; null when it has none.
    IDVNPrjTask* task(const QString& taskId) const { return m_tasks.value(taskId); }
    int taskCount() const { return m_tasks.size(); }
    // The task whose view dialog was last opened from a note and not
    // accepted; null otherwise.
    IDVNPrjTask* viewedTask() const { return m_viewedTask; }

public slots:
    void onDelete(ViewTaskDlg* dlg, QString uid);
    void deleteNote(QString uid);
    void setCurrentItem(int index);
    void onAddTaskDuration();
    void onButtonPre();
    void onButtonNext();
    void initTasks();
    void checkBoxClicked();
    void refreshUI();
    void onButtonCurrent();

private:
    void setUpForm();
    OCalendarView* newCalendar();
    // Makes the page the calendar's sink and the source of its texts.
    void attachCalendar(OCalendarView* calendar);
    // Gives the calendar the records of the week of that day alone (the
    // calendar holds no other week), without laying it out.
    void fillWeek(const QDate& day);
    // Shows the week of that day with its records, laid out once.
    void showWeek(const QDate& day);
    // The page's tasks changed: the spans are made again before a week is filled.
    void tasksChanged() { m_spansStale = true; }
    void saveFilters();
    bool removeTask(IDVNPrjTask* task, QWidget* parent);
    // Releases a task the page let go of; the task an open note dialog shows
    // is released once the dialog has closed.
    void releaseTask(IDVNPrjTask* task);
    void releaseAllTasks();
    // Shows a task saved in its note dialog, in the calendar shown now.
    void showSavedTask(IDVNPrjTask* task, OCalendarView* openedIn, bool finished);
    // A task of this project that a push brought, in place of the one held;
    // the page takes it over.
    void applyPushedTask(IDVNPrjTask* task);
    int validStatusRow(int row) const;

    QVBoxLayout* m_column = nullptr;
    VQButton* m_addTask = nullptr;
    QCheckBox* m_onlyMine = nullptr;
    ComboxItemValueWidget* m_status = nullptr;
    QLabel* m_date = nullptr;
    QPushButton* m_previousWeek = nullptr;
    QPushButton* m_currentWeek = nullptr;
    QPushButton* m_nextWeek = nullptr;

    OCalendarView* m_calendar = nullptr;
    IProjectInfo* m_project = nullptr;
    QMap<QString, IDVNPrjTask*> m_tasks;
    PropertyConfig m_taskTypes;
    QString m_userId;
    IDVNPrjTask* m_viewedTask = nullptr;
    QString m_projectId;
    std::unique_ptr<TaskUiConfig> m_config;
    CloseObserver* m_openDialog = nullptr;
    // The task the running note dialog shows, and whether the page let go of
    // it meanwhile (a deletion or a removal push).
    IDVNPrjTask* m_dialogTask = nullptr;
    bool m_dialogTaskDropped = false;
    // Calendars replaced while a note dialog ran.
    QList<OCalendarView*> m_retiredCalendars;
    // Where each task stands in the calendar, in the order of the tasks' ids:
    // what filling a week reads instead of every task.
    struct TaskSpan
    {
        QDateTime begin;
        QDate end;
        IDVNPrjTask* task;
    };
    std::vector<TaskSpan> m_spans;
    bool m_spansStale = true;
};
