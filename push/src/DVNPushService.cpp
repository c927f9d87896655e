/*
 * Forwards each call of the public client to an implementation chosen once, at construction: the
 * related-to-me client for PushRelatedToMe and the project-feed client for any other type. The
 * client owns the implementation and deletes it with itself.
 */
#include "DVNPushService.h"

#include "details/ProjectFeedImpl.h"
#include "details/RelatedToMeImpl.h"

namespace {

DVNPushServiceImpl* makeImpl(PushType type)
{
    if (type == PushRelatedToMe)
        return new RelatedToMeImpl();
    return new ProjectFeedImpl();
}

} // namespace

DVNPushService::DVNPushService(PushType type)
    : m_impl(makeImpl(type))
{
}

DVNPushService::~DVNPushService()
{
    delete m_impl;
}

bool DVNPushService::start(const QString& userId, IPushServiceSink* sink)
{
    return m_impl->start(userId, sink);
}

void DVNPushService::stop()
{
    m_impl->stop();
}

bool DVNPushService::subscribe(const QString& id)
{
    return m_impl->subscribe(id);
}

void DVNPushService::unsubscribe(const QString& id)
{
    m_impl->unsubscribe(id);
}

void DVNPushService::getMsgs(int first, int count)
{
    m_impl->getMsgs(first, count);
}
