#pragma once

#include "details/DataStoragerBase.h"
#include "details/SessionTransaction.h"
#include "details/TaskMembers.h"

// The local record operations of a task storager (T is IDVNPrjTask or
// IDVNPlanTask): a task is written with its member rows, members first, and
// all or nothing, so a failed member write leaves no task row and a failed row
// write leaves the members as they were.
template <class T, class I>
class TaskStoragerBase : public DataStoragerBase<T, I>
{
public:
    using DataStoragerBase<T, I>::DataStoragerBase;

    bool create(T* task) override { return writeTask(task, false); }
    bool update(T* task) override { return writeTask(task, true); }

protected:
    // Appends the tasks whose column equals the value, each with the members
    // its rows hold, after what the list holds; false (nothing appended) when
    // the table cannot be read. makeTask gives a fresh task per row.
    template <class Factory>
    bool loadTasks(const char* column, const QString& value, Factory makeTask, QList<T*>& tasks)
    {
        ostrel::SqlFilter filter(column);
        filter.equal(ostrel::VarValue(value));
        QList<T*> found;
        SessionLock lock;
        const int result = this->session()->template queryEach<T>(&filter, makeTask,
                                                                  [&found](T* task) { found.append(task); });
        if (result != 0) {
            for (T* task : found)
                task->release();
            return false;
        }
        for (T* task : found) {
            task->clearMembers();
            for (const ProjectMember& member : loadTaskMembers(task->taskId()))
                task->addMember(member);
        }
        tasks.reserve(tasks.size() + found.size());
        tasks.append(found);
        return true;
    }

private:
    bool writeTask(T* task, bool replace)
    {
        if (!task)
            return false;
        try {
            SessionTransaction transaction;
            if (!saveTaskMembers(task->members(), task->taskId()))
                return false;
            const ostrel::IORMObejct& row = *task->ormObject();
            if ((replace ? this->session()->update(row) : this->session()->create(row)) != 0)
                return false;
            transaction.commit();
            return true;
        } catch (const std::exception& error) {
            qCDebug(lcProjectStore, "write task failed , %s", error.what());
            return false;
        }
    }
};
