#pragma once

#include "ProjectValues.h"

#include "pb_hxr_req.pb.h"

#include <QList>

#include <vector>

class IDVNPrjTask;

// What a project task holds before a change, to put back when the change is
// given up or the backend refuses it: its columns, receivers, sponsor and
// attachments (a project task cannot restore itself).
class TaskBackup
{
public:
    explicit TaskBackup(IDVNPrjTask* task);
    ~TaskBackup();

    TaskBackup(const TaskBackup&) = delete;
    TaskBackup& operator=(const TaskBackup&) = delete;

    void restoreInto(IDVNPrjTask* task) const;

private:
    IDVNPrjTask* m_columns;
    QList<ProjectMember> m_receivers;
    ProjectMember m_sponsor;
    std::vector<pb_req_t_base_file> m_attachments;
};
