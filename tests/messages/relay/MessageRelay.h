// Operations of a second library on messages that its caller owns: copying, reading,
// filling, taking over list elements, serialising and parsing, all on this side of a
// shared-library boundary.
#pragma once

#include "pb_hxr.pb.h"
#include "pb_hxr_req.pb.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/repeated_field.h>

#include <string>
#include <vector>

namespace relay {

// A copy made here with the copy constructor (as a push is copied for another thread).
pb_clt_t_user copyReply(const pb_clt_t_user& reply);

// The friends' names of a reply, read through the getters.
std::vector<std::string> friendNames(const pb_clt_t_user& reply);

// Moves the friend list of the reply into `into` by swapping, as a caller that takes
// over a reply's elements does; returns how many were taken.
int takeFriends(pb_clt_t_user* reply, google::protobuf::RepeatedPtrField<pb_user_t_friend>* into);

// A task request built here; the caller owns and deletes it.
pb_req_t_req* newTaskRequest(int cmd, const std::string& taskId);

// The message's bytes, sized with ByteSizeLong and written with SerializeToArray.
std::string serialise(const google::protobuf::Message& message);

// Parses a body into the caller's reply.
bool parseReply(const std::string& body, pb_clt_t_user* reply);

// What this library sees of the shared state of the message library.
const void* fileListDefaultInstance();
const void* requestDefaultInstance();
const google::protobuf::Descriptor* replyDescriptor();
const google::protobuf::DescriptorPool* generatedPool();

} // namespace relay
