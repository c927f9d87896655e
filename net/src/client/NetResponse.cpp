#include "HXRClient.h"

#include <QDebug>

struct NetResponse::Record
{
    pb_clt_t_user message;
    int cmd = 0;
    int code = HXR_NOT_OPENED;
};

NetResponse::NetResponse()
    : m_record(new Record)
{
}

NetResponse::~NetResponse()
{
    delete m_record;
}

void NetResponse::fromNetArgs(const __HXRNetArg& arg)
{
    m_record->cmd = arg.cmd;
    m_record->code = arg.code;
    if (arg.code != 0 || arg.data.isEmpty())
        return;
    if (!m_record->message.ParseFromArray(arg.data.constData(), arg.data.size())) {
        // A body we cannot read is no success: the caller would act on a half-filled message.
        m_record->message.Clear();
        m_record->code = HXR_REPLY_UNPARSABLE;
        qDebug().nospace() << "reply of command " << arg.cmd << " (" << arg.data.size()
                           << " bytes) is no pb_clt_t_user";
    }
}

int NetResponse::cmd() const
{
    return m_record->cmd;
}

int NetResponse::code() const
{
    return m_record->code;
}

pb_clt_t_user* NetResponse::get() const
{
    return &m_record->message;
}

pb_clt_t_user* NetResponse::operator->()
{
    return &m_record->message;
}

const pb_clt_t_user* NetResponse::operator->() const
{
    return &m_record->message;
}

NetResponse::operator pb_clt_t_user&()
{
    return m_record->message;
}

NetResponse::operator const pb_clt_t_user&() const
{
    return m_record->message;
}
