#pragma once

// What a synchronous backend request blocks on. The transport calls preWait()
// on the caller's thread before it queues the request, the caller then calls
// wait(), and the transport's worker thread calls abort() once the reply has
// arrived or the request has timed out. One object serves the whole process;
// the main program replaces the default with its waiting dialog.
//
// What the transport relies on: abort() may come from the worker thread before
// wait() has started, and wait() must then return at once; wait() may also
// return early, in which case the transport calls it again until its own
// request has ended. An installed object serves the synchronous requests of the
// thread that installed it, one at a time; requests of other threads, and one
// made while the object is already waiting, use a wait of their own.
class WaitableObject
{
public:
    virtual void preWait() = 0;
    virtual void wait() = 0;
    virtual void abort() = 0;

protected:
    ~WaitableObject() = default;
};
