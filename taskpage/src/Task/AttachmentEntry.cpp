/*
 * Builds the upload entry for a local file and decides whether a file may be attached. Both use
 * the file's size as QFileInfo reports it.
 */
#include "Task/AttachmentEntry.h"

#include "ContactRecords.h"
#include "ICloudDocService.h"
#include "PictureFunctions.h"

#include "pb_hxr_req.pb.h"

#include <QFileInfo>

pb_req_t_base_file uploadedAttachment(const QString& path, const SimpleUserInfo* creator)
{
    pb_req_t_base_file file;
    file.set_f_cre_uin(creator ? creator->uin().toInt() : 0);
    file.set_f_cre_name(creator ? creator->name().toStdString() : std::string());
    const QFileInfo info(path);
    pb_req_t_attach* attach = file.mutable_f_baseinfo();
    attach->set_f_attach_name(info.fileName().toStdString());
    attach->set_f_attach_type(pictureFileType(path));
    attach->set_f_attach_url(fileObjectKey(path).toStdString());
    attach->set_f_attach_size(qint32(info.size()));
    attach->set_f_attach_uploadtime(0);
    return file;
}

QString attachmentRefusal(const QString& path)
{
    const qint64 size = QFileInfo(path).size();
    // QFileInfo reports size 0 for a missing file, so a missing file is refused as empty. The size
    // limit is checked first.
    if (size >= kMaxAttachmentSize)
        return QStringLiteral("附件最大不能超过200M");
    if (size == 0)
        return QStringLiteral("空文件不能上传");
    return QString();
}
