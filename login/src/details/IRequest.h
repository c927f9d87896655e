#pragma once

#include "DVNLoginGlobal.h"

#include <QString>

class RequestParams;

// A request that the account client posts: its form fields, its address and
// its kind (0 sign-in, 1 password reset, 2 registration).
class DVNLOGIN_TEST_EXPORT IRequest
{
public:
    virtual ~IRequest() = default;

    virtual void fillParams(RequestParams& params) const = 0;
    virtual QString url() const = 0;
    virtual int kind() const = 0;
};
