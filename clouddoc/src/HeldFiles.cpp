#include "details/HeldFiles.h"

#include "CreatingRequest.h"
#include "pb_hxr.pb.h"

HeldThings& heldFiles()
{
    static HeldThings files;
    return files;
}

void holdFiles(const pb_prj_t_file& list)
{
    for (const pb_prj_t_base_file& file : list.f_files())
        holdFile(file);
}

void holdFile(const pb_prj_t_base_file& file)
{
    heldFiles().note(file.f_fid(), backendSeconds(file.f_baseinfo().f_attach_uploadtime()));
}
