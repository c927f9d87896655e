/*
 * Runs the related-to-me client, whose group is fixed by the user. Its id is derived at start from
 * the user id and the mark, so pages can be asked for at once. Subscribing asks for that group's
 * description whatever id is given, and group answers go to the sink as group information.
 */
#include "details/RelatedToMeImpl.h"
#include "details/RelatedToMeGroup.h"

#include "BackendCommands.h"

RelatedToMeImpl::RelatedToMeImpl()
    : DVNPushServiceImpl(PushRelatedToMe)
{
}

RelatedToMeImpl::~RelatedToMeImpl()
{
    shutdown();
}

QString RelatedToMeImpl::groupIdOf(const QString& userId)
{
    // A user id that is no number counts as 0.
    const qlonglong number = userId.toLongLong(nullptr, 10);
    const QString mark = QString::number(kRelatedToMeMark);
    // The larger number comes first: a user id above the mark gives the mark followed by the user
    // id, and any other gives the user id followed by the mark.
    return number > kRelatedToMeMark ? QStringLiteral("%1_%2").arg(mark, userId)
                                     : QStringLiteral("%1_%2").arg(userId, mark);
}

void RelatedToMeImpl::onStarted(const QString& userId)
{
    m_userId = userId;
    QMutexLocker lock(&m_stateLock);
    setGroupIdLocked(groupIdOf(userId));
}

void RelatedToMeImpl::buildSubscribeRequest(const QString&, pb_hxr_req_helper& request)
{
    // The group is the user's own, whatever id was subscribed.
    request.setCmd(CmdRelatedGroup);
    request.addArgs_s(m_userId);
    request.addArgs_s(groupId());
}

void RelatedToMeImpl::handleResponse(NetResponse& response)
{
    if (response.cmd() != CmdRelatedGroup) {
        deliverMessage(response);
        return;
    }
    if (IPushServiceSink* target = sink())
        target->onGetGroupInfo(response->f_im_group_details().f_group_info());
}
