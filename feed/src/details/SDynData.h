#pragma once

#include "ProjectFeedGlobal.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantHash>

// One record of a feed: what an entry shows in its header line (content,
// sender, time) and the fields its content widget reads (data, by type).
struct PROJECTFEED_TEST_EXPORT SDynData
{
    enum Type {
        Text = 0,
        Task = 1,
        TaskReport = 2,
        ProjectChanged = 3,
        Weather = 4,
        File = 5,
    };

    explicit SDynData(int recordType)
        : type(recordType)
    {
    }

    int type;
    QString content;     // the header's one-line text
    QByteArray bytes;    // not used by the feed
    QVariantHash data;   // the content widget's fields
    QString senderId;    // decimal user id
    QString senderName;
    QString jobType;     // one of jobTypeList() once parsed
    QString headerPath;  // avatar file or a resource picture
    QDateTime time;
    int seqId = -1;      // sequence number in the project's message group; -1 when none
    QVariantHash attrs;  // message attributes ("msgid", "taskid", ...)

    bool isValid() const;
    // For task records of the related-to-me feed that ask something of the
    // user: 1 for a request to notify (operate types 1 and 3), 2 for one to
    // acknowledge (2, 4 and 5); 0 for every other record.
    int taskOperateKind() const;
    // Both records ask something, of the other kind, about the same task.
    bool isCounterpartOf(const SDynData& other) const;
};
