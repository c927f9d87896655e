#include "ProjectValues.h"

#include "pb_hxr.pb.h"
#include "pb_hxr_req.pb.h"

namespace {

// The wire's user number from the id text. Ids of the signed 32-bit range go
// as they always have (a negative one wraps into the unsigned field); ids of
// 2^31 and above, which the address book keeps with their exact digits, go as
// the number itself instead of 0.
quint32 wireUin(const QString& uin)
{
    bool ok = false;
    const int number = uin.toInt(&ok, 10);
    if (ok)
        return quint32(number);
    const uint unsignedNumber = uin.toUInt(&ok, 10);
    return ok ? unsignedNumber : 0u;
}

} // namespace

void ProjectMember::toPb(pb_req_t_user& user) const
{
    user.set_f_uin(wireUin(uin));
    user.set_f_name(name.toStdString());
    user.set_f_phone(phone.toStdString());
    user.set_f_job_type(jobType.toStdString());
}

void ProjectMember::fromPb(const pb_prj_t_user& user)
{
    // The field is signed on the wire but carries the unsigned user number:
    // ids of 2^31 and more keep the digits the address book knows them by.
    uin = QString::number(quint32(user.f_uid()));
    name = QString::fromStdString(user.f_name());
    phone = QString::fromStdString(user.f_phone());
    jobType = QString::fromStdString(user.f_job_type());
}
