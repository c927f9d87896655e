#pragma once

#include "DVNSyncServiceGlobal.h"
#include "details/MergeCommand.h"

#include "pb_hxr.pb.h"

#include <QStringList>

#include <cstdint>

// The user's friends into tb_users, keyed by phone number (and the rows of
// users the list does not name go as well), all on the data-store thread's
// connection in one transaction. The signed-in user's own
// row is never deleted (it is not among the local rows compared); it is
// overwritten when the backend lists the user among the friends. A friend
// without a uin is never stored. Names and phones are stored with every byte,
// an embedded NUL included.
class DVNSYNC_TEST_EXPORT MergeUserInfoCommand : public MergeCommand<pb_user_t_friend, &pb_user_t_friend::f_phone>
{
public:
    MergeUserInfoCommand(Items* friends, std::uint32_t ownUin);

protected:
    void removeVanished(ostrel::ORMSession& database, const ItemRefs& vanished) override;
    void saveAll(ostrel::ORMSession& database, const Items& items) override;
    bool loadLocal(ostrel::ORMSession& database, Items& local) override;

private:
    // Deletes the rows of the local users (their uins as loadLocal() read
    // them) that items do not list. Keyed by phone, the merge would keep the
    // row of a friend the list no longer names when the list gives that
    // friend's phone to another user (a number that changed hands). Throws on
    // failure.
    void removeUnlisted(ostrel::ORMSession& database, const Items& items);

    std::uint32_t m_ownUin;
    QStringList m_localUins;
};
