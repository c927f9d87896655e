#pragma once

#include "DownloadBounds.h"

#include <QString>
#include <QtGlobal>

class SimpleUserInfo;
class pb_req_t_base_file;

// The entry that a task or a report carries for a file just uploaded from
// path: its name, kind, object key and size, and who added it (none: uin 0
// and no name).
pb_req_t_base_file uploadedAttachment(const QString& path, const SimpleUserInfo* creator);

// A task or a report takes files of less than 200 MiB that hold something.
constexpr qint64 kMaxAttachmentSize = 209715200; // 200 MiB
static_assert(kMaxAttachmentSize <= DownloadBounds::kAttachment, "every attachment taken downloads whole");
// Why the file at path cannot be attached ("附件最大不能超过200M",
// "空文件不能上传"); empty when it can. An empty file would fail its upload
// and be left out without a word.
QString attachmentRefusal(const QString& path);
