#pragma once

#include "details/IDBCommand.h"

#include <QString>

class pb_clt_t_user;

// What the sync knows of a reply besides its content.
struct ReplyScope
{
    // The signed-in user: the user id the service was started with, taken
    // when the sync call was queued (before its request is sent), or when an
    // unasked reply arrived. The reply is read for that user, whoever has
    // signed in by the time its commands run.
    QString userId;
    // The project whose tasks a task-list request asked for; empty for a
    // reply that no request of the sync waited for.
    QString projectId;
};

// Turns one kind of backend reply into database commands. It may take lists
// out of the reply (the commands then own them) and touches no database.
class ICmdHandler
{
public:
    virtual ~ICmdHandler() = default;
    virtual void handle(pb_clt_t_user* reply, const ReplyScope& scope, DBCommandList& out) = 0;
};
