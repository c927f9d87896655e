#pragma once

#include "HXRClient.h"
#include "HXRClientGlobal.h"

#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

// Requests that make something on the backend (a work report, a task, a
// project, a cloud file's record) are made once, however often the user sends
// them again after one went unanswered.
//
// A request that is answered is the one request sent: nothing is read before
// or after it. A request without an answer in time has an unknown outcome,
// not a failed one: the backend may have carried it out, and its late answer
// is dropped. Sending it again as it is would make the thing twice. So the
// outcome is looked up instead: a read of the first page of what the request
// makes (more only where that page cannot tell) says whether it is there. Until a look has found it, or found it
// absent, the request is remembered (by its bytes, for the run of the
// process), and sending the same request again looks first and sends only
// when the thing is absent.
//
// The same user may make an equal thing on purpose (the same short report
// twice): what the client held already when the request was sent (what it
// read and what it made of that kind, kept in a HeldThings) is never taken for
// what the request made. An equal thing the client never came to hold, made
// shortly before elsewhere, cannot be told apart.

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
    Unanswered, // the look had no answer, or what it read cannot tell
};

// A time the backend sends: seconds since 1970, UTC, in an int32 read as
// unsigned.
inline qint64 backendSeconds(qint32 time)
{
    return qint64(quint32(time));
}

// What HeldThings and Sightings know a thing by when the backend's id of it
// names it only within something else (a report within its task, a file
// within its project): the same id elsewhere is another thing.
inline std::string idWithin(const std::string& scope, const std::string& id)
{
    return scope + '\x1f' + id;
}

// The things of one kind that the client holds (those it read from the
// backend or its local data, and those it made), by their backend ids, each
// with the mark of when the client first came to hold it. Only things recent
// enough for a look to reach are kept (also the looks of a request whose
// outcome is unknown, sent again later). A thing held was there before any
// request sent later, whoever signed in: what is held stays when another
// sign-in follows, for a look that a request sent before it may still make.
// Thread-safe.
class HXRCLIENT_EXPORT HeldThings
{
public:
    using Mark = quint64;

    // Notes a thing by its id and the backend's time of it (backendSeconds()).
    // One older than a look starting now reaches back is left out (for a
    // request sent earlier it came too late to be held anyway).
    void note(const std::string& id, qint64 madeAt);
    // What is held now: what is noted later is not held at this mark.
    Mark mark() const;
    // Whether the thing was held at the mark.
    bool heldAt(const std::string& id, Mark mark) const;

private:
    struct Held
    {
        Mark noted;
        qint64 madeAt;
    };
    // Drops what no look reaches any more (under m_lock; then takes the lock
    // of the requests whose outcome is unknown, never the other way round).
    void dropStale(qint64 now);

    mutable std::mutex m_lock;
    std::unordered_map<std::string, Held> m_held;
    Mark m_notes = 0;
    std::size_t m_dropAt = 1024;
};

// What one look saw: the backend's ids of the things like the one the request
// makes, told apart from those the client held when it was sent.
class HXRCLIENT_EXPORT Sightings
{
public:
    Sightings(const HeldThings& held, HeldThings::Mark sent);

    // Notes a thing like the one the request makes, by its id. True for the
    // first one that was not held when it was sent: the one the look keeps.
    bool add(const std::string& id);
    // Found once add() was true, else Absent.
    Sighting outcome() const;

private:
    const HeldThings& m_held;
    HeldThings::Mark m_sent;
    bool m_new = false;
};

// Reads the first page of what the backend holds for things like the one the
// request makes (further only where the order of the list is not known), made
// no earlier than since (seconds since 1970, UTC; the difference of the two
// clocks is allowed for already), and adds each to seen; answers seen's
// outcome(), or Unanswered when the read had no answer or does not reach back
// to since without finding it. The thing seen's add()
// chose is kept for the caller, who takes it from there once sendCreating()
// says it was made by a look (reply holds no answer then).
using CreationLook = std::function<Sighting(qint64 since, Sightings& seen)>;

// Sends request on client and waits at most timeoutMs, as HXRClient::send()
// does; looks with look only when no answer came, and before sending again a
// request whose outcome is unknown (see above), leaving out what held held
// when it was sent. Made by an answer: reply holds it (code 0); made as a
// look found: reply's code is not 0. Blocks the calling thread, lookups
// included.
HXRCLIENT_EXPORT Creation sendCreating(HXRClient& client, const pb_req_t_req& request, NetResponse& reply,
                                       int timeoutMs, const HeldThings& held, const CreationLook& look);

// Whether a request that ended with this code may have been carried out
// although nothing said so: no answer in time, or an answer that could not be
// read. A request the transport refused, or one the backend refused, was not.
HXRCLIENT_EXPORT bool outcomeUnknown(int code);
