/*
 * Receives page answers in place of the client implementation and keeps itself alive with a
 * reference count. detach drops the implementation's reference, and each expected answer adds one.
 * The proxy deletes itself when the count reaches zero, so an answer that arrives after the client
 * is gone finds a null implementation and is discarded.
 */
#include "details/DVNPushServiceProxy.h"

#include "details/DVNPushServiceImpl.h"

#include "DVNPushService.h"

DVNPushServiceProxy::DVNPushServiceProxy(DVNPushServiceImpl* impl)
    : m_impl(impl)
{
}

DVNPushServiceProxy::~DVNPushServiceProxy() = default;

void DVNPushServiceProxy::setSink(IPushServiceSink* sink)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_sink = sink;
}

void DVNPushServiceProxy::expectAnswer()
{
    m_references.fetch_add(1);
}

void DVNPushServiceProxy::cancelAnswer()
{
    unref();
}

void DVNPushServiceProxy::detach()
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_impl = nullptr;
        m_sink = nullptr;
    }
    unref();
}

void DVNPushServiceProxy::onResponse(NetResponse& response)
{
    {
        // The lock is held across the call, so detach cannot return while an answer is being
        // handed on.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (m_impl) {
            if (response.code() != 0) {
                if (m_sink)
                    m_sink->onError(response.code());
            } else {
                m_impl->onResponse(response);
            }
        }
    }
    unref();
}

void DVNPushServiceProxy::unref()
{
    if (m_references.fetch_sub(1) == 1)
        delete this;
}
