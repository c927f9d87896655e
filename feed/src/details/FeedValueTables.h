#pragma once

#include "ProjectFeedGlobal.h"

#include <QString>
#include <QStringList>

// The names the feed shows for the numbers records carry. Numbers outside a
// table give an empty name.
PROJECTFEED_TEST_EXPORT QString taskTypeName(int type);
PROJECTFEED_TEST_EXPORT QString taskStatusName(int status);
PROJECTFEED_TEST_EXPORT QString projectTypeName(int type);
// The jobs of a project, in the order the program lists them; the last one,
// "其他", stands for every job not in the list.
PROJECTFEED_TEST_EXPORT const QStringList& jobTypeList();
