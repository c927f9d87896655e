// Reply and push bodies into pb_clt_t_user, plain and through the decipher, as
// the client takes them.
#include "BodyKey.h"
#include "FuzzInput.h"
#include "HXRClient.h"
#include "details/FrameCodec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInput::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QByteArray& key = fuzzBodyKey();
    const QByteArray body(reinterpret_cast<const char*>(data), int(size));
    for (std::uint32_t check : {hxr::kPlainBodyCheck, 0u}) {
        __HXRNetArg arg;
        arg.cmd = CmdServerPush;
        arg.code = hxr::openReplyBody(check, body, key, arg.data);
        NetResponse response;
        response.fromNetArgs(arg);
        if (response.code() == 0) {
            // What parsed must serialise again.
            std::string again;
            if (!response->SerializeToString(&again))
                __builtin_trap();
        } else if (response->ByteSizeLong() != 0) {
            __builtin_trap();
        }
    }
    return 0;
}
