#include "details/HeldFiles.h"

#include "CreatingRequest.h"
#include "pb_hxr.pb.h"

#include <QString>

HeldThings& heldFiles()
{
    static HeldThings files;
    return files;
}

void holdFiles(const QString& projectId, const pb_prj_t_file& list)
{
    for (const pb_prj_t_base_file& file : list.f_files())
        holdFile(projectId, file);
}

void holdFile(const QString& projectId, const pb_prj_t_base_file& file)
{
    heldFiles().note(projectId.toStdString(), heldFileKey(projectId, file),
                     backendSeconds(file.f_baseinfo().f_attach_uploadtime()));
}

std::string heldFileKey(const QString& projectId, const pb_prj_t_base_file& file)
{
    return idWithin(projectId.toStdString(), file.f_fid());
}
