/*
 * Runs the project-feed client. Subscribing asks the backend for project groups, and the first
 * group of each answer sets the group id that page requests need. Pages asked for before the id is
 * known are held and sent when a group answer arrives. While started, a timer asks again for the
 * groups of all subscribed ids at an interval shared by every client.
 */
#include "details/ProjectFeedImpl.h"

#include "details/PrjIdSubscribeMgr.h"
#include "BackendCommands.h"
#include "details/PushLog.h"

#include <QTimer>

#include <atomic>

namespace {

// Shared by every project-feed client and read when a client starts, so a change takes effect at
// the next start.
std::atomic<int> refreshInterval{60000};

} // namespace

ProjectFeedImpl::ProjectFeedImpl()
    : DVNPushServiceImpl(PushProjectFeed)
{
}

ProjectFeedImpl::~ProjectFeedImpl()
{
    shutdown();
    delete m_refreshTimer;
}

int ProjectFeedImpl::refreshIntervalMs()
{
    return refreshInterval.load();
}

void ProjectFeedImpl::setRefreshIntervalMs(int milliseconds)
{
    refreshInterval.store(milliseconds);
}

void ProjectFeedImpl::onStarted(const QString&)
{
    {
        QMutexLocker lock(&m_stateLock);
        m_pendingPages.clear();
    }
    // A restart replaces the timer, so each client runs only one refresh timer.
    delete m_refreshTimer;
    m_refreshTimer = new QTimer();
    connect(m_refreshTimer, &QTimer::timeout, this, &ProjectFeedImpl::onRefreshTimer);
    m_refreshTimer->start(refreshIntervalMs());
}

void ProjectFeedImpl::onStopped()
{
    if (m_refreshTimer)
        m_refreshTimer->stop();
    QMutexLocker lock(&m_stateLock);
    m_pendingPages.clear();
}

void ProjectFeedImpl::onRefreshTimer()
{
    pb_hxr_req_helper request(CmdProjectGroups);
    subscriptions().appendAllTo(request);
    if (!client().post(request, nullptr))
        qCDebug(lcPush) << "refresh groups failed !";
}

void ProjectFeedImpl::buildSubscribeRequest(const QString& id, pb_hxr_req_helper& request)
{
    request.setCmd(CmdProjectGroups);
    request.addArgs_s(id);
}

void ProjectFeedImpl::getMsgs(int first, int count)
{
    QString group;
    {
        QMutexLocker lock(&m_stateLock);
        if (groupIdLocked().isEmpty()) {
            m_pendingPages.append(qMakePair(first, count));
            return;
        }
        group = groupIdLocked();
    }
    postPageRequest(first, count, group);
}

// Group answers, whether from subscribing or from a refresh, are handled here without decoding.
// Because reportsErrorFor excludes them too, a failed group answer reaches handleGroups as an
// empty one.
bool ProjectFeedImpl::handlesCommand(int cmd) const
{
    return cmd == CmdProjectGroups;
}

bool ProjectFeedImpl::reportsErrorFor(int cmd) const
{
    // A failed group answer carries no groups and is handled as such.
    return cmd != CmdProjectGroups;
}

void ProjectFeedImpl::handleResponse(NetResponse& response)
{
    if (response.cmd() == CmdProjectGroups)
        handleGroups(response);
    else
        deliverMessage(response);
}

void ProjectFeedImpl::handleGroups(NetResponse& response)
{
    const auto& groups = response->f_prj_record_group().f_im_group();
    // A group answer without groups leaves the id and the held pages as they were.
    if (groups.empty()) {
        qCDebug(lcPush) << "groupInfo is empty !";
        return;
    }
    const pb_clt_t_group_item& group = groups.Get(0);
    // The held pages are taken together with setting the id, so a page asked
    // for meanwhile is either held and taken here or sent directly. They are
    // sent once: a refresh answer must not ask for the same pages again.
    QList<QPair<int, int>> held;
    {
        QMutexLocker lock(&m_stateLock);
        setGroupIdLocked(QString::fromStdString(group.f_group_id()));
        held.swap(m_pendingPages);
    }
    if (IPushServiceSink* target = sink())
        target->onGetGroupInfo(group);
    // Each held page goes through getMsgs again and now finds the id set. For example, a held (0,
    // 20) is posted for the new group.
    for (const auto& page : qAsConst(held))
        getMsgs(page.first, page.second);
}
