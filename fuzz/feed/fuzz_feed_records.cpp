// Pushes and pages of a group's stored messages as the push service hands them
// on: the body parsed into a reply, its kind told by the decoders, and the
// records of both feeds built from it. A message that arrives twice gives its
// records once.
#include "FuzzInput.h"
#include "HXRClient.h"
#include "KxDataPushService.h"
#include "details/DynMsgParser.h"
#include "details/MessageContextDecoder.h"
#include "BackendCommands.h"
#include "details/SDynData.h"

#include <memory>

namespace {

// Every record is one the feed can show, and asks at most one thing.
void parseTwice(DynMsgParser& parser, const pb_clt_t_user& message)
{
    QList<SDynData*> records = parser.parse(&message);
    for (SDynData* record : qAsConst(records)) {
        FUZZ_CHECK(record->type >= SDynData::Text && record->type <= SDynData::File);
        const int kind = record->taskOperateKind();
        FUZZ_CHECK(kind >= 0 && kind <= 2);
        FUZZ_CHECK(!record->isCounterpartOf(*record));
        record->isValid();
    }
    qDeleteAll(records);

    // Every record of the message carries a sequence number already seen,
    // unless it has none.
    records = parser.parse(&message);
    for (const SDynData* record : qAsConst(records))
        FUZZ_CHECK(record->seqId == -1);
    qDeleteAll(records);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInput::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const MessageContextDecoder decoder;
    for (int command : {int(CmdServerPush), int(CmdGroupMessages), int(CmdRelatedGroup)}) {
        __HXRNetArg arg;
        arg.cmd = command;
        arg.code = 0;
        arg.data = QByteArray(reinterpret_cast<const char*>(data), int(size));
        NetResponse response;
        response.fromNetArgs(arg);
        int pushType = 0;
        decoder.decode(response, pushType);
        if (command == CmdRelatedGroup || response.code() != 0)
            continue;

        for (bool projectFeed : {true, false}) {
            DynMsgParser parser(projectFeed);
            parser.setProjId(QStringLiteral("1001"));
            parser.setUserId(QStringLiteral("10001"));
            parseTwice(parser, response);
        }
    }
    return 0;
}
