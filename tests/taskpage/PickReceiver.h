#pragma once

#include "DialogDriver.h"
#include "Task/SelectMember.h"

#include <gtest/gtest.h>

// The answer of a user who picks one member in the receiver picker and
// presses done.
inline DialogDriver::Answer pickReceiver(const QString& uin, const QString& name)
{
    return [uin, name](QDialog* dialog) {
        auto* picker = qobject_cast<SelectMember*>(dialog);
        ASSERT_NE(picker, nullptr);
        ProjectMember member;
        member.uin = uin;
        member.name = name;
        picker->setMembersAndSelection({{member, true}});
        picker->onDone();
    };
}
