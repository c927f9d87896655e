#pragma once

#include "DVNSyncServiceGlobal.h"
#include "details/IDBCommand.h"

#include "pb_hxr.pb.h"

// Stores the signed-in user's own business card through the address book.
class DVNSYNC_TEST_EXPORT UpdateMyselfCommand : public IDBCommand
{
public:
    explicit UpdateMyselfCommand(const pb_user_t_info& userInfo);
    void execute(ostrel::ORMSession& database) override;

private:
    pb_user_t_info m_userInfo;
};
