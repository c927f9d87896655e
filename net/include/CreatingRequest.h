#pragma once

#include "HXRClient.h"
#include "HXRClientGlobal.h"

#include <QtGlobal>

#include <functional>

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

// Looks among what the backend holds for the thing the request makes, made no
// earlier than since (seconds since 1970, UTC; the difference of the two
// clocks is allowed for already). Found: the look keeps what it found for its
// caller, who takes the thing from there (reply holds no answer then).
using CreationLook = std::function<Sighting(qint64 since)>;

// Sends request on client and waits at most timeoutMs, as HXRClient::send()
// does, looking with look when no answer came (see above). Made by an answer:
// reply holds it (code 0); made as a look found: reply's code is not 0.
// Blocks the calling thread, lookups included.
HXRCLIENT_EXPORT Creation sendCreating(HXRClient& client, const pb_req_t_req& request, NetResponse& reply,
                                       int timeoutMs, const CreationLook& look);

// Whether a request that ended with this code may have been carried out
// although nothing said so: no answer in time, or an answer that could not be
// read. A request the transport refused, or one the backend refused, was not.
HXRCLIENT_EXPORT bool outcomeUnknown(int code);
