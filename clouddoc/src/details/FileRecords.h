#pragma once

#include "CloudDocServiceGlobal.h"
#include "DVNFileInfo.h"

#include <vector>

class pb_prj_t_base_file;
class pb_prj_t_file;

// The backend's file entries as the service hands them out.
CLOUDDOC_TEST_EXPORT DVNFileInfo fileInfoFromPb(const pb_prj_t_base_file& file);
// As many entries as the list's count names, never more than it holds.
CLOUDDOC_TEST_EXPORT std::vector<DVNFileInfo> fileInfosFromPb(const pb_prj_t_file& list);
