#pragma once

#include "ContactRecords.h"
#include "Iterator.h"

#include <QString>

#include <memory>
#include <set>

namespace ostrel {
class ORMSession;
}

// The user's contact groups: rows of "tb_user_group", kept only locally. The
// set of names decides whether an add, rename or delete is allowed.
class GroupStorage
{
public:
    explicit GroupStorage(std::shared_ptr<ostrel::ORMSession> session);

    void initialize(const QString& userId);

    Iterator<IUserGroup*>* enumGroups();
    // 0 added; 1 the name exists or the row could not be written.
    int addGroup(const QString& name);
    // 0 renamed; 1 the new name exists, the old one does not, or the row could
    // not be written.
    int modifyGroup(const QString& oldName, const QString& newName);
    bool delGroup(const QString& name);

private:
    std::shared_ptr<ostrel::ORMSession> m_session;
    std::unique_ptr<std::set<QString>> m_names;
};
