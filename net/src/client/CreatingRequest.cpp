#include "CreatingRequest.h"

#include "DVNCommunication.h"

#include <QDateTime>

#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// What the look allows for a backend clock behind this machine's: the
// request's thing is looked for among those made from this long before it was
// sent. Equal things made earlier on purpose are told apart by what the client
// held when it was sent, not by this.
constexpr qint64 kClockSlackSeconds = 10 * 60;

// The earliest backend time a look starting now reaches back to.
qint64 lookReachesBackTo()
{
    return QDateTime::currentSecsSinceEpoch() - kClockSlackSeconds;
}

// A request whose outcome is unknown: since when its thing is looked for, and
// what the client held when it was sent.
struct UnknownOutcome
{
    qint64 since = 0;
    HeldThings::Mark sent = 0;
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
        m_sent[request] = outcome;
    }
    void forget(const std::string& request)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_sent.erase(request);
    }
    // The earliest time the looks of these requests reach back to, or upTo
    // when that is earlier.
    qint64 reachBackTo(qint64 upTo)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (const auto& sent : m_sent)
            upTo = std::min(upTo, sent.second.since);
        return upTo;
    }

private:
    std::mutex m_lock;
    std::unordered_map<std::string, UnknownOutcome> m_sent;
};

} // namespace

void HeldThings::note(const std::string& id, qint64 madeAt)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (madeAt < now - kClockSlackSeconds)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    // The first time the client came to hold it counts.
    if (!m_held.emplace(id, Held{m_notes + 1, madeAt}).second)
        return;
    ++m_notes;
    if (m_held.size() >= m_dropAt)
        dropStale(now);
}

void HeldThings::dropStale(qint64 now)
{
    // A request whose outcome is unknown is looked for again from the time it
    // was sent, however much later.
    const qint64 reach = UnknownOutcomes::instance().reachBackTo(now - kClockSlackSeconds);
    for (auto held = m_held.begin(); held != m_held.end();) {
        if (held->second.madeAt < reach)
            held = m_held.erase(held);
        else
            ++held;
    }
    // The next sweep once as many again have come.
    m_dropAt = std::max<std::size_t>(1024, 2 * m_held.size());
}

HeldThings::Mark HeldThings::mark() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_notes;
}

bool HeldThings::heldAt(const std::string& id, Mark mark) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const auto held = m_held.find(id);
    return held != m_held.end() && held->second.noted <= mark;
}

Sightings::Sightings(const HeldThings& held, HeldThings::Mark sent) : m_held(held), m_sent(sent) {}

bool Sightings::add(const std::string& id)
{
    if (m_new || m_held.heldAt(id, m_sent))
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
                      const HeldThings& held, const CreationLook& look)
{
    const std::string bytes = request.SerializeAsString();
    UnknownOutcomes& unknown = UnknownOutcomes::instance();
    UnknownOutcome outcome;
    if (unknown.find(bytes, outcome)) {
        Sightings seen(held, outcome.sent);
        switch (look(outcome.since, seen)) {
        case Sighting::Found:
            unknown.forget(bytes);
            return Creation::Made;
        case Sighting::Unanswered:
            return Creation::Unknown;
        case Sighting::Absent:
            // Not made: sent again below, as a new request.
            unknown.forget(bytes);
            break;
        }
    }

    outcome.since = lookReachesBackTo();
    outcome.sent = held.mark();
    if (client.send(request, reply, timeoutMs))
        return Creation::Made;
    if (!outcomeUnknown(reply.code()))
        return Creation::Refused;
    unknown.remember(bytes, outcome);
    Sightings seen(held, outcome.sent);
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
