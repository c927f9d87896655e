#pragma once

// Backend commands of the cloud file service.
enum CloudCommand : int {
    CmdRegisterUpload = 791,
    CmdFileList = 792,
    CmdDeleteFile = 801,
    // The clipboard requests have commands of their own: with the delete's
    // command a copy would delete the file it names.
    CmdCopyFiles = 795,
    CmdCutFiles = 796,
    CmdPasteFiles = 797,
};

// Every synchronous request of the service waits this long for its answer.
constexpr int kCloudRequestTimeoutMs = 5000;
