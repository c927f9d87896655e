// Replies of the backend as the sync merges their friend list into the user's
// database on its own connection (the reply as the client parses it), over
// rows of the user, a friend the list may keep and one it may drop: the
// user's own row stays; every friend with a uin has its row; and no other row
// is left than the user's own and those of the friends with a uin, by phone.
#include "BackendCommands.h"
#include "FuzzDatabaseFolder.h"
#include "FuzzInput.h"
#include "FuzzReply.h"
#include "ORMSession.h"
#include "details/MergeUserInfoCommand.h"
#include "pb_hxr.pb.h"

#include <QSet>

#include <memory>

namespace {

const QString kUser = QStringLiteral("10001");
constexpr std::uint32_t kOwnUin = 10001;

std::unique_ptr<FuzzDatabaseFolder> folder;
std::unique_ptr<ostrel::ORMSession> database;

// The rows before each input: the user's own, and two friends.
void storeEarlierRows()
{
    database->ExecuteSQL("DELETE FROM tb_users");
    database->ExecuteSQL("INSERT INTO tb_users (f_uin, f_name, f_phone, group_id) VALUES "
                         "('10001', '王工', '13800010001', 1), ('10002', '李监理', '13800010002', 1), "
                         "('10003', '张技术', '13800010003', 1)");
}

QString hexOf(const std::string& bytes)
{
    return QString::fromLatin1(QByteArray(bytes.data(), int(bytes.size())).toHex().toUpper());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInput::silenceQtMessages();
    folder = std::make_unique<FuzzDatabaseFolder>(QStringLiteral("fuzz_sync_friends"));
    database = std::make_unique<ostrel::ORMSession>();
    return folder->isReady() && database->Open(kUser) == 0 ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    NetResponse reply;
    if (!FuzzReply::parse(data, size, CmdUserData, reply) || !reply->has_f_friend_list())
        return 0;

    QSet<QString> uins{QString::number(kOwnUin)};
    QSet<QString> phones;
    for (const pb_user_t_friend& entry : reply->f_friend_list().f_friends()) {
        if (entry.f_uin() == 0)
            continue;
        uins.insert(QString::number(entry.f_uin()));
        phones.insert(hexOf(entry.f_phone()));
    }
    storeEarlierRows();
    DBCommandPtr merge = makeDBCommand<MergeUserInfoCommand>(reply->mutable_f_friend_list()->mutable_f_friends(), kOwnUin);
    runDBCommand(*merge, *database);

    const QStringList rows = folder->rows(kUser, QStringLiteral("select f_uin, hex(f_phone) from tb_users"));
    QSet<QString> stored;
    for (const QString& row : rows) {
        const QString uin = row.section(QLatin1Char('|'), 0, 0);
        FUZZ_CHECK(uins.contains(uin));
        FUZZ_CHECK(uin == QString::number(kOwnUin) || phones.contains(row.section(QLatin1Char('|'), 1)));
        stored.insert(uin);
    }
    FUZZ_CHECK(stored == uins);
    return 0;
}
