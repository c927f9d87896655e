#pragma once

#include "BackendCommands.h"

// The backend commands of the cloud file service: CmdRegisterFile, CmdFileList,
// CmdDeleteFile, and the clipboard's CmdCopyFiles, CmdCutFiles and
// CmdPasteFiles, which have commands of their own: with the delete's command a
// copy would delete the file it names.

// Every synchronous request of the service waits this long for its answer.
constexpr int kCloudRequestTimeoutMs = 5000;
