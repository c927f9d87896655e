#include "ProjectValues.h"

#include "pb_hxr.pb.h"
#include "pb_hxr_req.pb.h"

namespace {

template <class Message>
void fillMilestone(ProjectMilestone& milestone, const Message& message)
{
    milestone.event = QString::fromStdString(message.f_event());
    milestone.date = PackedDate::fromDate(QDateTime::fromTime_t(uint(message.f_time())).date());
}

} // namespace

void ProjectMilestone::from(const pb_req_t_milestore& milestone)
{
    fillMilestone(*this, milestone);
}

void ProjectMilestone::from(const pb_prj_t_milestore& milestone)
{
    fillMilestone(*this, milestone);
}

void ProjectMilestone::toPb(pb_req_t_milestore& milestone) const
{
    milestone.set_f_event(event.toStdString());
    milestone.set_f_time(qint32(date.toSeconds()));
}

bool ProjectMilestone::operator==(const ProjectMilestone& other) const
{
    return event == other.event && date == other.date;
}
