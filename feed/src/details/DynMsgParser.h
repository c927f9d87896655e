#pragma once

#include "ProjectFeedGlobal.h"

#include <QList>
#include <QSet>
#include <QString>

class pb_clt_t_user;
class pb_im_t_msg_item;
class pb_im_t_msg_task;
class pb_im_t_msg_attach;
class pb_im_t_msg_prj_record;
struct SDynData;

// Turns a backend reply or push into feed records. It remembers the sequence
// numbers it has turned into records, so a message that arrives twice (a push
// and a page overlapping) gives its records once; reset() forgets them.
// Touches no widget; the caller serialises the calls.
class PROJECTFEED_TEST_EXPORT DynMsgParser
{
public:
    // projectFeed: the project's whole feed; otherwise the viewing user's
    // related-to-me feed within the project.
    explicit DynMsgParser(bool projectFeed);

    void setProjId(const QString& projectId);
    void setUserId(const QString& userId);
    void reset();

    // New records, owned by the caller. A null message gives none.
    QList<SDynData*> parse(const pb_clt_t_user* message);

private:
    void parseItem(const pb_im_t_msg_item& item, QList<SDynData*>& out) const;
    void parseProjectRecord(const pb_im_t_msg_item& item, QList<SDynData*>& out) const;
    SDynData* taskItem(const pb_im_t_msg_item& item) const;
    SDynData* taskRecord(const pb_im_t_msg_task& task, const pb_im_t_msg_item& item) const;
    SDynData* reportRecord(const pb_im_t_msg_task& task, const pb_im_t_msg_item& item) const;
    SDynData* fileRecord(const pb_im_t_msg_attach& attach, const pb_im_t_msg_item& item) const;
    SDynData* invitationRecord(const pb_im_t_msg_item& item) const;
    SDynData* joinedRecord(const pb_im_t_msg_item& item) const;
    SDynData* commonRecord(int type, const pb_im_t_msg_item& item) const;
    void fillCommon(SDynData& record, const pb_im_t_msg_item& item) const;

    bool m_projectFeed;
    QString m_projectId;
    QString m_userId;
    QSet<int> m_seenSeqIds;
};
