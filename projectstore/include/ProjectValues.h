#pragma once

#include "PackedDate.h"
#include "ProjectStoreGlobal.h"

#include <QString>

class pb_prj_t_milestore;
class pb_prj_t_user;
class pb_req_t_milestore;
class pb_req_t_user;

// One member of a project (or a task's sponsor or receiver). The user id is
// the member's identity: equality and ordering look at nothing else.
class PROJECTSTORE_EXPORT ProjectMember
{
public:
    QString uin;      // the user's number as decimal text
    QString name;
    QString phone;
    QString jobType;  // the member's job in the project, as text

    bool operator==(const ProjectMember& other) const { return uin == other.uin; }
    bool operator!=(const ProjectMember& other) const { return uin != other.uin; }
    bool operator==(const QString& userId) const { return uin == userId; }
    // Text order of the ids (so "100" sorts before "99").
    bool operator<(const ProjectMember& other) const { return uin < other.uin; }

    // f_uin from the id's digits (0 when it is no 32-bit number), then the
    // name, phone and job as UTF-8. Other fields are left as they are.
    void toPb(pb_req_t_user& user) const;
    // The id from f_uid (read unsigned: ids of 2^31 and more keep their digits),
    // name, phone and job from the message.
    void fromPb(const pb_prj_t_user& user);
};

// One milestone of a project: its text and its day.
struct PROJECTSTORE_EXPORT ProjectMilestone
{
    QString event;
    PackedDate date;

    // The event text, and the local calendar day of f_time as a whole date
    // (f_time 0 gives 1 January 1970, not the zero date).
    void from(const pb_req_t_milestore& milestone);
    void from(const pb_prj_t_milestore& milestone);
    // f_event and f_time, the day's seconds (local midnight for a whole date).
    void toPb(pb_req_t_milestore& milestone) const;

    bool operator==(const ProjectMilestone& other) const;
    bool operator!=(const ProjectMilestone& other) const { return !(*this == other); }
};

// One calendar entry of a project: a text over a span of days.
struct ProjectCalendarInfo
{
    QString desc;
    PackedDate begin;
    PackedDate end;
};
