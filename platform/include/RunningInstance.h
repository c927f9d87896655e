#pragma once

#include "KXPlatformGlobal.h"

#include <QString>

// Another of our programs, reached over its single-instance socket (see
// OnlyOneApplication) in the user's private runtime folder. Both programs
// agree on the server name.
class KXPLATFORM_EXPORT RunningInstance
{
public:
    explicit RunningInstance(const QString& serverName);

    // True when the program answers. It is sent "live_check" at once: a bare
    // connection would count as a second start and raise its window.
    bool isRunning() const;

    // Sends "close" and returns the process id of the program that listens,
    // so that the caller can wait for it to end; 0 when nobody answers (or
    // the listener belongs to another user, or its id cannot be had).
    qint64 requestClose() const;

private:
    QString m_serverName;
};
