#pragma once

#include "DVNHttpGlobal.h"
#include "RequestParams.h"

#include <QString>

// The common client parameters every API request carries in its
// "Kexon-Extension" header: c (channel), v (version), u (user id), sys, dev
// (machine family), t (test flag), clt (client kind, 4) and uuid (network
// interface name). Filled completely on construction.
class DVNHTTP_EXPORT UtilInfoRequest
{
public:
    UtilInfoRequest();
    ~UtilInfoRequest();

    UtilInfoRequest(const UtilInfoRequest&) = delete;
    UtilInfoRequest& operator=(const UtilInfoRequest&) = delete;

    const RequestParams& params() const { return m_params; }

    // The signed-in user; sets built afterwards carry it as "u".
    static void setUserId(const QString& userId);

private:
    RequestParams m_params;
    static QString currentUserId;
};
