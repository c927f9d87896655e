#pragma once

#include "details/IDBCommand.h"

class pb_clt_t_user;

// Turns one kind of backend reply into database commands. It may take lists
// out of the reply (the commands then own them) and touches no database.
class ICmdHandler
{
public:
    virtual ~ICmdHandler() = default;
    virtual void handle(pb_clt_t_user* reply, DBCommandList& out) = 0;
};
