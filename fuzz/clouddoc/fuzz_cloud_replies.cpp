// Replies of the backend as the cloud file service hands their files out (the
// reply as the client parses it): as many file records as the list's count
// names, never more than it holds, each the entry at its place; and the
// registration of an upload takes its record from the first entry, when
// there is one.
#include "BackendCommands.h"
#include "FuzzInput.h"
#include "FuzzReply.h"
#include "details/FileRecords.h"
#include "pb_hxr.pb.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInput::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    NetResponse reply;
    if (!FuzzReply::parse(data, size, CmdFileList, reply))
        return 0;

    const pb_prj_t_file& list = reply->f_prj_files();
    const std::vector<DVNFileInfo> files = fileInfosFromPb(list);
    FUZZ_CHECK(int(files.size()) == qBound(0, list.f_files_cnt(), list.f_files_size()));
    for (int i = 0; i < int(files.size()); ++i) {
        const pb_prj_t_base_file& entry = list.f_files(i);
        FUZZ_CHECK(files[size_t(i)].fileId == QString::fromStdString(entry.f_fid()));
        FUZZ_CHECK(files[size_t(i)].url == QString::fromStdString(entry.f_baseinfo().f_attach_url()));
        FUZZ_CHECK(files[size_t(i)].name == QString::fromStdString(entry.f_baseinfo().f_attach_name()));
    }
    if (list.f_files_size() > 0) {
        const DVNFileInfo registered = fileInfoFromPb(list.f_files(0));
        FUZZ_CHECK(registered.fileId == QString::fromStdString(list.f_files(0).f_fid()));
    }
    return 0;
}
