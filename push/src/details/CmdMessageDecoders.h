#pragma once

#include "DVNPushServiceGlobal.h"

class NetResponse;

// Tells which kind of group (a PushType value) one answer or push belongs to.
class DVNPUSH_TEST_EXPORT ICmdMessageDecoder
{
public:
    virtual ~ICmdMessageDecoder() = default;
    // False when the kind cannot be told; pushType is then left alone.
    virtual bool decode(const NetResponse& response, int& pushType) const = 0;
};

// A page of a group's messages: the kind follows from the batch's group id,
// two numbers joined by "_"; the related-to-me group has 10000 as one of them.
class DVNPUSH_TEST_EXPORT IMOfflineMsgDecoder : public ICmdMessageDecoder
{
public:
    bool decode(const NetResponse& response, int& pushType) const override;
};

// A server push carries a batch just like a page does.
class PushMsgDecoder : public IMOfflineMsgDecoder
{
};

// The related-to-me group's information: group type 4 is the related-to-me kind.
class DVNPUSH_TEST_EXPORT IMGroupGetDecoder : public ICmdMessageDecoder
{
public:
    bool decode(const NetResponse& response, int& pushType) const override;
};
