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
    // Gives each loaded task the members its rows hold.
    static void fillMembers(const QList<T*>& tasks)
    {
        for (T* task : tasks) {
            task->clearMembers();
            for (const ProjectMember& member : loadTaskMembers(task->taskId()))
                task->addMember(member);
        }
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
