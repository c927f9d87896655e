#include "CreatingRequest.h"

#include "DVNCommunication.h"

#include <QDateTime>

#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// What the look allows for a backend clock behind this machine's: the
// request's thing is looked for among those made from this long before it was
// sent. Longer would take an equal thing made earlier on purpose for this one.
constexpr qint64 kClockSlackSeconds = 10 * 60;

// The requests whose outcome is unknown, with when each was first sent.
class UnknownOutcomes
{
public:
    static UnknownOutcomes& instance()
    {
        static UnknownOutcomes outcomes;
        return outcomes;
    }

    bool find(const std::string& request, qint64& sentAt)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto found = m_sent.find(request);
        if (found == m_sent.end())
            return false;
        sentAt = found->second;
        return true;
    }
    // The first time counts: the thing is not older than the first send.
    void remember(const std::string& request, qint64 sentAt)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_sent.emplace(request, sentAt);
    }
    void forget(const std::string& request)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_sent.erase(request);
    }

private:
    std::mutex m_lock;
    std::unordered_map<std::string, qint64> m_sent;
};

} // namespace

bool outcomeUnknown(int code)
{
    switch (code) {
    case HXR_TIMEOUT:
    case HXR_DECIPHER_BAD_KEY:
    case HXR_DECIPHER_MALFORMED:
    case HXR_REPLY_UNPARSABLE:
        return true;
    default:
        return false;
    }
}

Creation sendCreating(HXRClient& client, const pb_req_t_req& request, NetResponse& reply, int timeoutMs,
                      const CreationLook& look)
{
    const std::string bytes = request.SerializeAsString();
    UnknownOutcomes& unknown = UnknownOutcomes::instance();
    qint64 sentAt = 0;
    if (unknown.find(bytes, sentAt)) {
        switch (look(sentAt - kClockSlackSeconds)) {
        case Sighting::Found:
            unknown.forget(bytes);
            return Creation::Made;
        case Sighting::Unanswered:
            return Creation::Unknown;
        case Sighting::Absent:
            unknown.forget(bytes);
            break; // not made: sent again below
        }
    }

    sentAt = QDateTime::currentSecsSinceEpoch();
    if (client.send(request, reply, timeoutMs))
        return Creation::Made;
    if (!outcomeUnknown(reply.code()))
        return Creation::Refused;
    unknown.remember(bytes, sentAt);
    switch (look(sentAt - kClockSlackSeconds)) {
    case Sighting::Found:
        unknown.forget(bytes);
        return Creation::Made;
    case Sighting::Absent:
        // Perhaps only not yet: a backend that is slow to answer may still be
        // at it, so this is not a failure to report. It stays remembered, and
        // the next send looks once more first.
    case Sighting::Unanswered:
        break;
    }
    return Creation::Unknown;
}
