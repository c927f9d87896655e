#pragma once

// Backend commands of the subscription clients.
enum PushCommand {
    CmdGroupMessages = 514,  // a page of a group's messages: first, count (integers); group id
    CmdGroupInfo = 517,      // the related-to-me group: user id, group id
    CmdProjectGroups = 805,  // the feed groups of project ids
};
