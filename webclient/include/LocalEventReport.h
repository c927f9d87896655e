#pragma once

#include "DVNHttpGlobal.h"

#include <QString>

// Usage events: one GET of the API's "2.0/collect/push_static" with the event
// and page names, sent without waiting for an answer.
class DVNHTTP_EXPORT LocalEventReport
{
public:
    static void report(const QString& event, const QString& page);
};
