#pragma once

#include "HXRClient.h"
#include "HXRClientGlobal.h"

#include <QtGlobal>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Requests that make something on the backend (a work report, a task, a
// project, a cloud file's record) are made once, however often the user sends
// them again after one went unanswered.
//
// A request that is answered is the one request sent: nothing is read before
// or after it. A request without an answer in time has an unknown outcome,
// not a failed one: the backend may have carried it out, and its late answer
// is dropped. Sending it again as it is would make the thing twice. So the
// outcome is looked up instead: a read of the first page of what the request
// makes (more only where that page cannot tell) says whether it is there.
// Until a look has found it, or found it absent, the request is remembered
// (by its bytes), and sending the same request again looks first and sends
// only when the thing is absent.
//
// A look takes for the request's thing only one the backend made no earlier
// than shortly before the request was sent, by the backend's own clock: this
// machine's clock may be set anywhere. What the client knows of the backend's
// clock comes from the times of the things it made that the client reads
// (HeldThings::note): each says the backend's clock had reached it when it
// came, and has gone on with the steady clock since. That is a lower bound,
// so a look reaches back at least as far as it must, never less; before the
// client has read any such time, it reaches back to the beginning. What a
// look reads tells the clock too, before it takes anything for the request's
// thing. A time further ahead than the backend's clock (a clock that was set
// back, a time a peer gave) would put the request's thing out of reach: where
// the client held something of the kind when the request was sent, a look
// also reaches back to shortly before the newest thing its own read shows, as
// the thing the request made is among what it reads. (Where it held nothing,
// it may never have read an equal thing made long ago, which may be the
// newest there.)
//
// The same user may make an equal thing on purpose (the same short report
// twice): what the client held already when the request was sent (what it
// read and what it made of that kind, kept in a HeldThings as far back as a
// look of a request sent from now on can reach: shortly before the backend's
// clock, or shortly before the newest thing held where it looks if that is
// earlier) is never taken for what the request made. An equal thing the
// client never came to hold, made elsewhere within the reach of the look,
// cannot be told apart.
//
// A request whose outcome is unknown is kept beyond the process too, in the
// store that the data layer installs for the signed-in user (its database;
// keepUnsettledCreationsIn()), with how far its look reaches back and what the
// client held within that reach, where it looks, when it was sent, until a
// look settles it: sent again after the program started anew, it is looked
// for first as well. Within the process it is remembered for its user until
// another user signs in, also where the store could not keep it.
//
// Threads: HeldThings and the functions here may be used from any thread; a
// Sightings belongs to the one look it is given to.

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
// with its backend time: those a look of a request sent from now on can reach.
// Each is held within its scope: what one look reads (the reports of one task,
// the tasks or the files of one project; "" where a kind is one list, the
// user's projects). A thing held was there before any request sent later,
// whoever signed in: what is held stays when another sign-in follows.
class HXRCLIENT_EXPORT HeldThings
{
public:
    // What the times of the kind are.
    enum class Times {
        Made, // when the backend made each: they tell its clock
        MayLieAhead, // no earlier than it made each, but perhaps well after (a task's begin)
    };

    explicit HeldThings(Times times = Times::Made);

    // Notes a thing of the scope by its id and its backend time
    // (backendSeconds()). One earlier than a look of a request sent from now
    // on reaches back to is left out.
    void note(const std::string& scope, const std::string& id, qint64 time);
    // The ids of what is held now in the scope that a look of a request sent
    // now may reach.
    std::unordered_set<std::string> reachable(const std::string& scope) const;

private:
    // What is held in one scope, and the newest time noted there.
    struct Scope
    {
        std::unordered_map<std::string, qint64> things;
        qint64 newest = 0;
    };

    // The earliest time a look of a request sent now in the scope reaches
    // back to.
    static qint64 reachOf(const Scope& scope);
    // Drops what no look reaches any more (under m_lock).
    void dropUnreachable();

    const Times m_times;
    mutable std::mutex m_lock;
    std::unordered_map<std::string, Scope> m_held;
    std::size_t m_count = 0;
    std::size_t m_dropAt = 1024;
};

// What one look saw: the backend's ids of the things like the one the request
// makes, told apart from those the client held when it was sent.
class HXRCLIENT_EXPORT Sightings
{
public:
    // heldWhenSent must outlive the look; reach gives since() as the
    // backend's clock is known when it is called.
    Sightings(const std::unordered_set<std::string>& heldWhenSent, std::function<qint64()> reach);

    // Notes the backend time of a thing the look's read shows, like the
    // request's thing or not, before add() is called for what it shows.
    void read(qint64 time);
    // The earliest backend time the thing the request made can carry
    // (backendSeconds()): a thing made earlier is not it, and a list that
    // reaches back beyond it, newest first, holds it if it is there. Asked
    // after the look's read, it counts what that read told of the clock and,
    // where something was held when the request was sent, reaches back no
    // later than shortly before the newest thing the read showed.
    qint64 since() const;
    // Notes a thing like the one the request makes, made since(), by its id.
    // True for the first one that was not held when it was sent: the one the
    // look keeps.
    bool add(const std::string& id);
    // Found once add() was true, else Absent.
    Sighting outcome() const;

private:
    const std::unordered_set<std::string>& m_held;
    std::function<qint64()> m_reach;
    std::optional<qint64> m_newestRead;
    bool m_new = false;
};

// Reads the first page of what the backend holds for things like the one the
// request makes (further only where that page cannot tell), tells seen the
// time of each thing it read (Sightings::read()), and then
// adds each made since seen.since() to seen; answers seen's outcome(), or
// Unanswered when the read had no answer or does not reach back to since
// without finding it. The thing seen's add() chose is kept for the caller,
// who takes it from there once sendCreating() says it was made by a look
// (reply holds no answer then).
using CreationLook = std::function<Sighting(Sightings& seen)>;

// Where the thing a request makes is looked for: by look, in one scope of
// held's kind, among what the client did not hold there when it was sent.
struct CreationLookup
{
    const HeldThings& held;
    std::string scope;
    CreationLook look;
};

// Sends request on client and waits at most timeoutMs, as HXRClient::send()
// does; looks with lookup only when no answer came, and before sending again a
// request whose outcome is unknown (see above). Made by an answer: reply
// holds it (code 0); made as a look found: reply's code is not 0. Blocks the
// calling thread, lookups included.
HXRCLIENT_EXPORT Creation sendCreating(HXRClient& client, const pb_req_t_req& request, NetResponse& reply,
                                       int timeoutMs, const CreationLookup& lookup);

// Whether a request that ended with this code may have been carried out
// although nothing said so: no answer in time, or an answer that could not be
// read. A request the transport refused, or one the backend refused, was not.
HXRCLIENT_EXPORT bool outcomeUnknown(int code);

// A request whose outcome is unknown, as it is kept: its bytes, the earliest
// backend time its look reaches back to, and the ids of the things of its kind
// the client held in its look's scope within that reach when it was sent.
struct UnsettledCreation
{
    std::string request;
    qint64 since = 0;
    std::unordered_set<std::string> held;
};

// Where the requests whose outcome is unknown are kept beyond the process, for
// one user. Its calls come one at a time, from the threads that send.
class HXRCLIENT_EXPORT UnsettledCreations
{
public:
    virtual ~UnsettledCreations();

    // The user whose requests it keeps.
    virtual std::string user() const = 0;
    // What it keeps (nothing when it cannot be read).
    virtual std::vector<UnsettledCreation> load() = 0;
    // Keeps creation in the place of one of the same request.
    virtual void keep(const UnsettledCreation& creation) = 0;
    virtual void forget(const std::string& request) = 0;
};

// Installs the store of the user who signed in, or none (null) when the user
// signs out: the requests whose outcome is unknown are from then on those the
// store keeps and those of its user remembered since that user's store was
// installed before (which go to it now: an earlier store may have failed to
// keep them), and each change of them goes to it. Those of another user are
// dropped. Without a store they are remembered for the run of the process
// only, as those of the user whose store was installed last.
HXRCLIENT_EXPORT void keepUnsettledCreationsIn(std::shared_ptr<UnsettledCreations> store);
