// Small helpers shared by the message tests: byte vectors written as hex text,
// and messages created by type name through the generated factory.
#pragma once

#include "pb_hxr.pb.h"
#include "pb_hxr_report.pb.h"
#include "pb_hxr_req.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace msgtest {

// "0A 03 61" -> the three bytes 0x0A 0x03 0x61. Spaces are optional.
inline std::string bytes(const std::string& hexText)
{
    std::string out;
    int high = -1;
    for (char c : hexText) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw std::invalid_argument("not a hex digit in \"" + hexText + "\"");
        const int nibble = std::isdigit(static_cast<unsigned char>(c))
            ? c - '0'
            : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        if (high < 0) {
            high = nibble;
        } else {
            out.push_back(static_cast<char>(high << 4 | nibble));
            high = -1;
        }
    }
    if (high >= 0)
        throw std::invalid_argument("odd number of hex digits in \"" + hexText + "\"");
    return out;
}

// The bytes as upper-case hex pairs separated by spaces, for readable comparisons.
inline std::string hex(const std::string& data)
{
    std::string out;
    char pair[4];
    for (unsigned char c : data) {
        std::snprintf(pair, sizeof pair, "%02X", c);
        if (!out.empty())
            out += ' ';
        out += pair;
    }
    return out;
}

// A test name from a case description: "a field set to 0" -> "AFieldSetTo0".
inline std::string caseName(const std::string& what)
{
    std::string name;
    bool upper = true;
    for (char c : what) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            upper = true;
            continue;
        }
        name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        upper = false;
    }
    return name;
}

inline const google::protobuf::Descriptor* findType(const std::string& type)
{
    return google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(type);
}

// A new empty message of the named generated type, or null when there is no such type.
inline std::unique_ptr<google::protobuf::Message> newMessage(const google::protobuf::Descriptor* type)
{
    if (!type)
        return nullptr;
    return std::unique_ptr<google::protobuf::Message>(
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(type)->New());
}

inline std::unique_ptr<google::protobuf::Message> newMessage(const std::string& type)
{
    return newMessage(findType(type));
}

// The three schema files, each reached through one of its generated classes.
inline std::vector<const google::protobuf::FileDescriptor*> schemaFiles()
{
    return {pb_clt_t_user::descriptor()->file(), pb_req_t_req::descriptor()->file(),
            pb_report_t_report::descriptor()->file()};
}

} // namespace msgtest
