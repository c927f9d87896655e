#pragma once

#include <QString>

class SimpleUserInfo;
class pb_req_t_base_file;

// The entry that a task or a report carries for a file just uploaded from
// path: its name, kind, object key and size, and who added it (none: uin 0
// and no name).
pb_req_t_base_file uploadedAttachment(const QString& path, const SimpleUserInfo* creator);
