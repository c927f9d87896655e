#pragma once

// Tasks as the backend sends them, and lists that release the tasks they hold.
#include "IDVNTask.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace taskfixtures {

constexpr int kMar1Midnight = 1456761600;  // 2016-03-01 00:00 local time
constexpr int kMar1Evening = kMar1Midnight + 18 * 3600;

inline void setUser(pb_prj_t_user& user, int uid, const char* name, const char* job = "")
{
    user.set_f_uid(uid);
    user.set_f_name(name);
    user.set_f_phone(std::string("139") + std::to_string(uid));
    user.set_f_job_type(job);
}

inline void setFile(pb_prj_t_base_file& file, const char* name, int size, int creator)
{
    pb_im_t_msg_attach& info = *file.mutable_f_baseinfo();
    info.set_f_attach_name(name);
    info.set_f_attach_type(2);
    info.set_f_attach_url(std::string("file/") + name);
    info.set_f_attach_size(size);
    info.set_f_attach_playtime(0);
    info.set_f_attach_uploadtime(kMar1Midnight);
    info.set_f_attach_name_hl("<b>hl</b>");
    info.set_f_attach_id(std::string("A-") + name);
    file.set_f_cre_uin(creator);
    file.set_f_cre_name("上传者");
    file.set_f_job_type("监理");
    file.set_f_tag("tag");
    file.set_f_fid(std::string("fid-") + name);
    file.set_f_fpid("folder");
}

// A task with every field set: two members (20002, 100), two attachments.
inline pb_prj_t_task serverTask(const std::string& id = "T-1", const std::string& project = "P-1")
{
    pb_prj_t_task task;
    task.set_f_task_id(id);
    task.set_f_prj_id(project);
    task.set_f_task_type(4);
    task.set_f_task_desc("浇筑 C30 混凝土");
    task.set_f_task_desc_type(3);
    task.set_f_playtime(12);
    setUser(*task.mutable_f_sponsor(), 10001, "张三", "项目经理");
    setUser(*task.add_f_members(), 20002, "李四", "施工员");
    setUser(*task.add_f_members(), 100, "王五");
    task.set_f_task_status(2);
    task.set_f_position("3 号楼");
    setFile(*task.add_f_attach_list(), "a.jpg", 2048, 10001);
    setFile(*task.add_f_attach_list(), "b.pdf", 4096, 20002);
    task.set_f_task_begin(kMar1Midnight);
    task.set_f_task_end(kMar1Evening);
    return task;
}

inline ProjectMember member(const QString& uin)
{
    ProjectMember m;
    m.uin = uin;
    m.name = QStringLiteral("成员") + uin;
    return m;
}

inline QStringList memberIds(const QList<ProjectMember>& members)
{
    QStringList ids;
    for (const ProjectMember& m : members)
        ids << m.uin;
    return ids;
}

inline QSet<QString> setOf(const QStringList& texts)
{
    return QSet<QString>(texts.begin(), texts.end());
}

// Releases every task it holds when it goes.
template <class T>
class TaskList : public QList<T*>
{
public:
    TaskList() = default;
    TaskList(const TaskList&) = delete;
    TaskList& operator=(const TaskList&) = delete;
    ~TaskList()
    {
        for (T* task : *this)
            task->release();
    }

    QStringList ids() const
    {
        QStringList result;
        for (T* task : *this)
            result << task->taskId();
        return result;
    }
};

} // namespace taskfixtures
