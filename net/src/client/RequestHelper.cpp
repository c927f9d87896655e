#include "HXRClient.h"

pb_hxr_req_helper::pb_hxr_req_helper()
    : m_request(new pb_req_t_req)
{
}

pb_hxr_req_helper::pb_hxr_req_helper(int cmd)
    : pb_hxr_req_helper()
{
    m_request->set_f_cmd(cmd);
}

pb_hxr_req_helper::~pb_hxr_req_helper()
{
    delete m_request;
}

void pb_hxr_req_helper::setCmd(int cmd)
{
    m_request->set_f_cmd(cmd);
}

void pb_hxr_req_helper::addArgs_s(const QString& text)
{
    m_request->add_f_s_args(text.toUtf8().toStdString());
}

void pb_hxr_req_helper::addArgs_s(int number)
{
    m_request->add_f_s_args(std::to_string(number));
}

pb_hxr_req_helper::operator pb_req_t_req&()
{
    return *m_request;
}

pb_hxr_req_helper::operator const pb_req_t_req&() const
{
    return *m_request;
}

pb_req_t_req* pb_hxr_req_helper::operator->()
{
    return m_request;
}
