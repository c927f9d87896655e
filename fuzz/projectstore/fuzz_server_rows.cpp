// Replies of the backend as the project data layer writes their projects and
// tasks into the user's database (the reply as the client parses it; the
// lists as the sync hands them over): written straight from the messages,
// every row holds what the records made from the same messages write, column
// by column, whatever the messages hold.
#include "BackendCommands.h"
#include "FuzzDatabaseFolder.h"
#include "FuzzInput.h"
#include "FuzzReply.h"
#include "details/PrjLocalStorage.h"
#include "details/PrjTaskLocalStorager.h"
#include "pb_hxr.pb.h"

#include <memory>

namespace {

const QString kUser = QStringLiteral("10001");

std::unique_ptr<FuzzDatabaseFolder> folder;
std::unique_ptr<PrjLocalStorage> projects;
std::unique_ptr<PrjTaskLocalStorager> tasks;
QString projectRows;
QString taskRows;

template <class Record>
void release(const QList<Record*>& records)
{
    for (Record* record : records)
        record->release();
}

// The table's rows after the records made by make from items are saved as a
// list (saveList), and after the items are written straight (saveRows): the
// same.
template <class Items, class Make, class SaveList, class SaveRows>
void checkRows(const Items& items, Make make, SaveList saveList, SaveRows saveRows, const char* table,
               const QString& query)
{
    if (items.empty())
        return;
    const QByteArray empty = QByteArray("DELETE FROM ") + table;
    sharedSession()->ExecuteSQL(empty.constData());
    using Record = std::remove_pointer_t<decltype(make(*items.begin()))>;
    QList<Record*> records;
    for (const auto& item : items)
        records << make(item);
    saveList(records);
    release(records);
    const QStringList expected = folder->rows(kUser, query);

    sharedSession()->ExecuteSQL(empty.constData());
    saveRows(items);
    FUZZ_CHECK(folder->rows(kUser, query) == expected);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInput::silenceQtMessages();
    folder = std::make_unique<FuzzDatabaseFolder>(QStringLiteral("fuzz_server_rows"));
    if (!folder->isReady() || !openDatabase(kUser))
        return 1;
    projects = std::make_unique<PrjLocalStorage>(sharedSession());
    tasks = std::make_unique<PrjTaskLocalStorager>(sharedSession());
    projectRows = folder->everyColumn(kUser, QStringLiteral("tb_projects"), QStringLiteral("project_id"));
    taskRows = folder->everyColumn(kUser, QStringLiteral("tb_project_tasks"), QStringLiteral("f_task_id"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    NetResponse reply;
    if (!FuzzReply::parse(data, size, CmdServerPush, reply))
        return 0;
    checkRows(
        reply->f_prj_list().f_prjs(), createProjectFromPb,
        [](const QList<IProjectInfo*>& records) { projects->saveList(records); },
        [](const google::protobuf::RepeatedPtrField<pb_prj_t_info>& items) { projects->saveServerProjects(items); },
        "tb_projects", projectRows);
    checkRows(
        reply->f_task_list().f_tasks(), createPrjTaskFromPb,
        [](const QList<IDVNPrjTask*>& records) { tasks->saveList(records); },
        [](const google::protobuf::RepeatedPtrField<pb_prj_t_task>& items) { tasks->saveServerTasks(kUser, items); },
        "tb_project_tasks", taskRows);
    return 0;
}
