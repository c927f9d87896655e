#pragma once

#include <QString>
#include <QStringList>

// The names the feed shows for the numbers records carry. Numbers outside a
// table give an empty name.
QString taskTypeName(int type);
QString taskStatusName(int status);
QString projectTypeName(int type);
// The jobs of a project, in the order the program lists them; the last one,
// "其他", stands for every job not in the list.
const QStringList& jobTypeList();
