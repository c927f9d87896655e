#include "details/FileRecords.h"

#include "pb_hxr.pb.h"

#include <QDateTime>

DVNFileInfo fileInfoFromPb(const pb_prj_t_base_file& file)
{
    const pb_im_t_msg_attach& attach = file.f_baseinfo();
    DVNFileInfo info;
    info.url = QString::fromStdString(attach.f_attach_url());
    info.fileId = QString::fromStdString(file.f_fid());
    info.name = QString::fromStdString(attach.f_attach_name());
    info.size = double(float(attach.f_attach_size()) * 1.0f / 1024.0f);
    info.uploadTime = QDateTime::fromSecsSinceEpoch(attach.f_attach_uploadtime())
                          .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    info.creatorName = QString::fromStdString(file.f_cre_name());
    info.jobType = QString::fromStdString(file.f_job_type());
    return info;
}

std::vector<DVNFileInfo> fileInfosFromPb(const pb_prj_t_file& list)
{
    const int count = qBound(0, list.f_files_cnt(), list.f_files_size());
    std::vector<DVNFileInfo> files;
    files.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        files.push_back(fileInfoFromPb(list.f_files(i)));
    return files;
}
