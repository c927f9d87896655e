#pragma once

// For a target whose input is a reply of the backend: the input as the client
// takes a reply body, into the reply the program's code reads. Needs the
// reply of the backend client (kx_fuzz_reply).

#include "HXRClient.h"

#include <cstddef>
#include <cstdint>

namespace FuzzReply {

// False when the body is no reply (the client hands such a reply over with
// an error code and nothing in it).
inline bool parse(const std::uint8_t* data, std::size_t size, int command, NetResponse& reply)
{
    __HXRNetArg arg;
    arg.cmd = command;
    arg.data = QByteArray(reinterpret_cast<const char*>(data), int(size));
    reply.fromNetArgs(arg);
    return reply.code() == 0;
}

} // namespace FuzzReply
