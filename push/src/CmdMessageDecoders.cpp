/*
 * Decides which kind of message group a backend answer belongs to: a message page by the two parts
 * of its group id, a group description by its group type. Both set pushType to PushRelatedToMe or
 * PushProjectFeed, and only a group id of the wrong shape fails.
 */
#include "details/CmdMessageDecoders.h"
#include "details/RelatedToMeGroup.h"

#include "DVNPushService.h"
#include "HXRClient.h"

#include <QStringList>

namespace {

// Group type of the related-to-me group in a group description.
constexpr int kRelatedToMeGroupType = 4;

bool isRelatedToMeMark(const QString& part)
{
    bool ok = false;
    const int value = part.toInt(&ok, 10);
    return ok && value == kRelatedToMeMark;
}

} // namespace

bool IMOfflineMsgDecoder::decode(const NetResponse& response, int& pushType) const
{
    const QString groupId = QString::fromStdString(response->f_im_msg().f_group_id());
    // An id must split into exactly two parts, as in "a_b"; an id with no underscore or with more
    // than one is rejected. Either part may carry the mark, since the order of the parts depends
    // on the user id.
    const QStringList parts = groupId.split(QLatin1Char('_'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return false;
    const bool relatedToMe = isRelatedToMeMark(parts[0]) || isRelatedToMeMark(parts[1]);
    pushType = relatedToMe ? PushRelatedToMe : PushProjectFeed;
    return true;
}

bool IMGroupGetDecoder::decode(const NetResponse& response, int& pushType) const
{
    const int groupType = response->f_im_group_details().f_group_info().f_group_type();
    pushType = groupType == kRelatedToMeGroupType ? PushRelatedToMe : PushProjectFeed;
    return true;
}
