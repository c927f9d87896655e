#pragma once

#include <QString>

class pb_prj_t_info;

// The rich text a project-change entry shows: one paragraph per piece of
// information the message carries (name, type, place, area, duration, the four
// units). Every value is escaped, so the server's text never becomes markup.
// Empty when the message carries none of them.
QString projectInfoText(const pb_prj_t_info& info);
