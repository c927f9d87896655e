/*
 * Maps each backend command to the decoder that reads the push type from its answer: server
 * pushes, related-to-me group descriptions and message pages. A command with no decoder fails with
 * a debug line, and the client then ignores that answer.
 */
#include "details/MessageContextDecoder.h"

#include "BackendCommands.h"
#include "details/PushLog.h"

#include "HXRClient.h"
#include "KxDataPushService.h"

MessageContextDecoder::MessageContextDecoder()
{
    m_decoders.insert(CmdServerPush, std::make_shared<PushMsgDecoder>());
    m_decoders.insert(CmdRelatedGroup, std::make_shared<IMGroupGetDecoder>());
    m_decoders.insert(CmdGroupMessages, std::make_shared<IMOfflineMsgDecoder>());
}

bool MessageContextDecoder::decode(const NetResponse& response, int& pushType) const
{
    const auto decoder = m_decoders.constFind(response.cmd());
    if (decoder == m_decoders.constEnd()) {
        qCDebug(lcPush).nospace().noquote() << "decode failed , cann't find cmd , cmd is " << response.cmd();
        return false;
    }
    return (*decoder)->decode(response, pushType);
}
