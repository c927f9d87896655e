/*
 * Supplies the default UserServices, where each start or stop is a single call to the project
 * manager, the contact book or the data push service, in online mode.
 */
#include "Session/UserServices.h"

#include "ContactBook.h"
#include "KxDataPushService.h"
#include "ProjectManager.h"

namespace {

class OnlineUserServices : public UserServices
{
public:
    bool startProjects(const QString& userId) override { return ProjectManager::initialize(userId, ProgramOnline); }
    void stopProjects() override { ProjectManager::unInitialize(); }
    bool startContacts(const QString& userId) override { return ContactBook::initialize(userId, ProgramOnline); }
    void stopContacts() override { ContactBook::unInitilize(); }
    bool startPush(const QString& userId) override { return kx_data_push_service_start(userId); }
    void stopPush() override { kx_data_push_service_stop(); }
};

} // namespace

// UserSession takes this object when it is constructed; setServices can swap in another one.
std::unique_ptr<UserServices> createUserServices()
{
    return std::make_unique<OnlineUserServices>();
}
