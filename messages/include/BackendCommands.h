#pragma once

// The backend's commands: the number a request carries in its envelope
// (pb_req_t_req::f_cmd) and the frame's 16-bit command field. Every library,
// the stand-in backend and the tests name a command by these names alone.
//
// One number may serve several requests that differ in their arguments
// (CmdUserData with its "flag"); the transport itself sends the heartbeat and
// receives the server's pushes, which no request builds.
enum BackendCommand : int {
    // Users, business cards and contacts.
    CmdUserData = 257,       // "flag" selects the parts: the card, friends, projects, recommendations
    CmdSaveCard = 258,       // saves the user's own card (keyword and value pairs)
    CmdFriendCard = 261,     // a friend's card by "uin"
    CmdAddContact = 336,
    CmdRemoveContact = 337,

    // Message groups.
    CmdGroupMessages = 514,  // a page of a group's messages: first, count (integers); group id
    CmdRelatedGroup = 517,   // the group of the records related to the user: user id, group id

    // Projects, their members, milestones, files and feeds.
    CmdCreateProject = 769,
    CmdApplyJoin = 771,
    CmdProjectDetails = 773,  // a project's information and milestones
    CmdAddMembers = 777,
    CmdRemoveMembers = 785,
    CmdProjectMembers = 786,
    CmdExitProject = 788,
    CmdRegisterFile = 791,    // registers a file uploaded to the object store
    CmdFileList = 792,
    CmdUpdateProject = 793,
    CmdCopyFiles = 795,
    CmdCutFiles = 796,
    CmdPasteFiles = 797,
    CmdChangeMemberJobs = 800,
    CmdDeleteFile = 801,
    CmdSaveMilestones = 804,
    CmdProjectGroups = 805,   // the feed groups of project ids

    // Tasks and their work reports.
    CmdCreateTask = 849,
    CmdUpdateTask = 850,
    CmdListTasks = 851,
    CmdGetTask = 852,
    CmdAddReport = 853,
    CmdGetReports = 854,
    CmdGetViews = 856,        // who has read a task
    CmdNotifyTask = 857,
    CmdRemoveTask = 858,
    CmdNotifyReceiver = 860,

    // Frames of the transport itself.
    CmdServerPush = 0xEEEE,   // a push from the server, parsed as a reply
    CmdHeartbeat = 0xFFFF,    // sent by the transport while idle, echoed by the server
};
