#pragma once

#include "FakeBackend.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// Replies read from folders of text files (a pb_clt_t_user in protobuf text
// format each; a first line "# result: N" sets the result code):
// "<command>.txt" answers a command, "<command>-<key>.txt" only the requests
// of that command whose first string argument is <key> (a project's details,
// say), before "<command>.txt" does. A later folder's file replaces an
// earlier one's. Not thread-safe: filled before the backend serves, read
// while it serves.
namespace fake {

struct CannedReply
{
    pb_clt_t_user message;
    int result = 0;
};

class CannedReplies
{
public:
    // Reads every such file of folder; false, with the file named in error,
    // on a missing folder or a file that is not such a reply.
    bool load(const QString& folder, QString* error);

    // The answer to a request: its key's reply, else its command's, else nothing.
    std::optional<Reply> answer(const Request& request) const;

    // One reply (an empty key: the command's own); null when there is none.
    const CannedReply* find(int command, const QString& key = QString()) const;
    void set(int command, const CannedReply& reply, const QString& key = QString());
    // The keys that have replies of their own for a command, in order.
    std::vector<QString> keys(int command) const;
    // Drops every reply of a command, keyed or not.
    void remove(int command);
    bool isEmpty() const { return m_replies.empty(); }

private:
    std::map<std::pair<int, QString>, CannedReply> m_replies;
};

} // namespace fake
