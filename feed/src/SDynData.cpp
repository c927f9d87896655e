/*
 * Checks a feed record and classifies task records by the operation they carry, so that a notify
 * record and its answer can be matched by task id.
 */
#include "details/SDynData.h"

bool SDynData::isValid() const
{
    return type >= -1 && type <= 6 && !content.isEmpty();
}

int SDynData::taskOperateKind() const
{
    if (type != Task)
        return 0;
    // A missing operate_type reads as -1 and gives kind 0.
    const int operateType = attrs.value(QStringLiteral("operate_type"), -1).toInt();
    if (operateType < 1 || operateType > 5)
        return 0;
    if (!attrs.contains(QStringLiteral("receiver_uids")) || !attrs.contains(QStringLiteral("msgid")))
        return 0;
    // Operate types 1 and 3 are kind 1; 2, 4 and 5 are kind 2.
    return (operateType == 1 || operateType == 3) ? 1 : 2;
}

bool SDynData::isCounterpartOf(const SDynData& other) const
{
    const int mine = taskOperateKind();
    const int theirs = other.taskOperateKind();
    return mine != 0 && theirs != 0 && mine != theirs
        && data.value(QStringLiteral("taskid")) == other.data.value(QStringLiteral("taskid"));
}
