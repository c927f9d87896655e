#pragma once

#include "HXRClient.h"
#include "HXRClientGlobal.h"

#include <QtGlobal>

#include <functional>
#include <set>
#include <string>

// Requests that make something on the backend (a work report, a task, a
// project, a cloud file's record) are made once, however often the user sends
// them again after one went unanswered.
//
// A request without an answer in time has an unknown outcome, not a failed
// one: the backend may have carried it out, and its late answer is dropped.
// Sending it again as it is would make the thing twice. So the outcome is
// looked up instead: a read of what the request makes tells whether it is
// there. Until a look has found it, or found it absent, the request is
// remembered (by its bytes, for the run of the process), and sending the same
// request again looks first and sends only when the thing is absent.
//
// The same user may make an equal thing on purpose (the same short report
// twice): what is like it already, before the request is first sent, is never
// taken for what it made. So a look runs before the first send as well and
// notes those; when that look has no answer, the request is not sent.

// What became of a request that makes something.
enum class Creation {
    Made,     // the backend answered that it made it, or a look found it
    Refused,  // not made: refused, or not sent
    Unknown,  // no answer, and not found (yet): do not send it again blindly
};

// What a look for the thing a request makes found.
enum class Sighting {
    Found,
    Absent,
    Unanswered, // the look itself had no answer
};

// What one look saw: the backend's ids of the things like the one the request
// makes, told apart from those that were there before it was first sent.
class HXRCLIENT_EXPORT Sightings
{
public:
    explicit Sightings(std::set<std::string> before = {});
    // For the look before the first send: it notes what is there already and
    // keeps none of it, since nothing has been made yet.
    static Sightings beforeSending();

    // Notes a thing like the one the request makes, by its id. True for the
    // first one that was not there before: the one the look keeps. Never true
    // before sending.
    bool add(const std::string& id);
    // Found once add() was true, else Absent.
    Sighting outcome() const;
    const std::set<std::string>& ids() const { return m_seen; }

private:
    std::set<std::string> m_before;
    std::set<std::string> m_seen;
    bool m_new = false;
    bool m_keepsNone = false;
};

// Reads what the backend holds for things like the one the request makes, made
// no earlier than since (seconds since 1970, UTC; the difference of the two
// clocks is allowed for already), and adds each to seen; answers seen's
// outcome(), or Unanswered when the read had no answer. The thing seen's add()
// chose is kept for the caller, who takes it from there once sendCreating()
// says it was made by a look (reply holds no answer then).
using CreationLook = std::function<Sighting(qint64 since, Sightings& seen)>;

// Sends request on client and waits at most timeoutMs, as HXRClient::send()
// does, looking with look before the first send and when no answer came (see
// above). Made by an answer: reply holds it (code 0); made as a look found:
// reply's code is not 0. Refused without sending when the look before it had
// no answer. Blocks the calling thread, lookups included.
HXRCLIENT_EXPORT Creation sendCreating(HXRClient& client, const pb_req_t_req& request, NetResponse& reply,
                                       int timeoutMs, const CreationLook& look);

// Whether a request that ended with this code may have been carried out
// although nothing said so: no answer in time, or an answer that could not be
// read. A request the transport refused, or one the backend refused, was not.
HXRCLIENT_EXPORT bool outcomeUnknown(int code);
