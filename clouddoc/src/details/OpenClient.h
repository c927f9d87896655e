#pragma once

#include <QString>

class HXRClient;
class NetResponse;

// Opens client for userId without a standing receiver, so that no push
// reaches the operation; logs "open client failed , userId <id>" on failure.
bool openCloudClient(HXRClient& client, const QString& userId);
// Logs "response failed , cmd <cmd>,code<code>" for an answer that is not 0.
void logRefusedReply(const NetResponse& response);
