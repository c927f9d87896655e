#pragma once

// What a synchronous backend request blocks on. The transport calls preWait()
// on the caller's thread before it queues the request, the caller then calls
// wait(), and the transport's worker thread calls abort() once the reply has
// arrived or the request has timed out. One object serves the whole process;
// the main program replaces the default with its waiting dialog.
class WaitableObject
{
public:
    virtual void preWait() = 0;
    virtual void wait() = 0;
    virtual void abort() = 0;

protected:
    ~WaitableObject() = default;
};
