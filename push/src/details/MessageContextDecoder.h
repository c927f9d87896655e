#pragma once

#include "DVNPushServiceGlobal.h"
#include "details/CmdMessageDecoders.h"

#include <QHash>

#include <memory>

// The decoders by command: pushes, pages of a group and the related-to-me
// group's information.
class DVNPUSH_TEST_EXPORT MessageContextDecoder
{
public:
    MessageContextDecoder();

    // False (logged) for a command without a decoder, else the decoder's answer.
    bool decode(const NetResponse& response, int& pushType) const;

private:
    QHash<int, std::shared_ptr<ICmdMessageDecoder>> m_decoders;
};
