#pragma once

#include "ProjectValues.h"

// A project member offered in a member list, and whether it starts picked.
struct SelectableMember
{
    ProjectMember member;
    bool selected = false;
};
