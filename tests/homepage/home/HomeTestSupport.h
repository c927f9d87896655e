#pragma once

// Small helpers of the home page tests: project objects as the store makes
// them, and waiting on the event loop.
#include "IBase.h"
#include "IProjectInfo.h"

#include "pb_hxr.pb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <QThread>

#include <functional>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

template <class T>
using Owned = std::unique_ptr<T, IBaseReleaser>;

// A project record as the backend sends it.
inline pb_prj_t_info serverProject(const QString& id, const QString& name, int addTime = 0, int type = 1,
                                   const QString& province = QStringLiteral("江苏"),
                                   const QString& city = QStringLiteral("南京"), int members = 3)
{
    pb_prj_t_info info;
    info.set_f_prj_id(id.toStdString());
    info.set_f_prj_name(name.toStdString());
    info.set_f_add_time(addTime);
    info.set_f_prj_type(type);
    info.set_f_province(province.toStdString());
    info.set_f_city(city.toStdString());
    info.set_f_member_count(members);
    return info;
}

inline Owned<IProjectInfo> project(const QString& id, const QString& name, int type = 1,
                                   const QString& province = QStringLiteral("江苏"),
                                   const QString& city = QStringLiteral("南京"), int members = 3)
{
    return Owned<IProjectInfo>(createProjectFromPb(serverProject(id, name, 0, type, province, city, members)));
}

// Releases every project of a list when it goes.
class ProjectList : public QList<IProjectInfo*>
{
public:
    ProjectList() = default;
    ProjectList(const ProjectList&) = delete;
    ProjectList& operator=(const ProjectList&) = delete;
    ~ProjectList()
    {
        for (IProjectInfo* p : *this)
            p->release();
    }
};

