#include "CreatingRequest.h"

#include "DVNCommunication.h"

#include <QDateTime>

#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

namespace {

// What the look allows for a backend clock behind this machine's: the
// request's thing is looked for among those made from this long before it was
// sent. Equal things made earlier on purpose are told apart by the look before
// the first send, not by this.
constexpr qint64 kClockSlackSeconds = 10 * 60;

// A request whose outcome is unknown: since when its thing is looked for, and
// the like things that were there before it was first sent.
struct UnknownOutcome
{
    qint64 since = 0;
    std::set<std::string> before;
};

// The requests whose outcome is unknown.
class UnknownOutcomes
{
public:
    static UnknownOutcomes& instance()
    {
        static UnknownOutcomes outcomes;
        return outcomes;
    }

    bool find(const std::string& request, UnknownOutcome& outcome)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto found = m_sent.find(request);
        if (found == m_sent.end())
            return false;
        outcome = found->second;
        return true;
    }
    void remember(const std::string& request, UnknownOutcome outcome)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_sent[request] = std::move(outcome);
    }
    void forget(const std::string& request)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_sent.erase(request);
    }

private:
    std::mutex m_lock;
    std::unordered_map<std::string, UnknownOutcome> m_sent;
};

} // namespace

Sightings::Sightings(std::set<std::string> before) : m_before(std::move(before)) {}

Sightings Sightings::beforeSending()
{
    Sightings survey;
    survey.m_keepsNone = true;
    return survey;
}

bool Sightings::add(const std::string& id)
{
    m_seen.insert(id);
    if (m_keepsNone || m_new || m_before.count(id))
        return false;
    m_new = true;
    return true;
}

Sighting Sightings::outcome() const
{
    return m_new ? Sighting::Found : Sighting::Absent;
}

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
    UnknownOutcome outcome;
    if (unknown.find(bytes, outcome)) {
        Sightings seen(outcome.before);
        switch (look(outcome.since, seen)) {
        case Sighting::Found:
            unknown.forget(bytes);
            return Creation::Made;
        case Sighting::Unanswered:
            return Creation::Unknown;
        case Sighting::Absent:
            // Not made: sent again below. What was like it before is still
            // all there is like it.
            unknown.forget(bytes);
            break;
        }
    } else {
        Sightings already = Sightings::beforeSending();
        if (look(QDateTime::currentSecsSinceEpoch() - kClockSlackSeconds, already) == Sighting::Unanswered)
            return Creation::Refused;
        outcome.before = already.ids();
    }

    outcome.since = QDateTime::currentSecsSinceEpoch() - kClockSlackSeconds;
    if (client.send(request, reply, timeoutMs))
        return Creation::Made;
    if (!outcomeUnknown(reply.code()))
        return Creation::Refused;
    unknown.remember(bytes, outcome);
    Sightings seen(outcome.before);
    switch (look(outcome.since, seen)) {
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
