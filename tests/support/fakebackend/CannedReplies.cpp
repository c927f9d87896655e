/*
 * Fills an ordered map, keyed by command number and an optional string key, from a folder's text
 * files, and answers requests from it. load takes the part of each file name before the first dash
 * as the command and the rest as the key, and skips files whose command part is no number in
 * 0..65535. answer tries the request's first string argument as the key, then the command's
 * unkeyed reply. keys and remove rely on the map's order: all entries of a command sit together,
 * and the unkeyed one comes first.
 */
#include "CannedReplies.h"

#include <google/protobuf/text_format.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace fake {

bool CannedReplies::load(const QString& folder, QString* error)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        *error = QStringLiteral("no such folder: %1").arg(folder);
        return false;
    }
    // Without MultilineOption, ^ anchors only at the start of the whole text, so only a first line
    // sets the result.
    static const QRegularExpression resultLine(QStringLiteral("^#\\s*result:\\s*(\\d+)"));
    for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        const QString name = file.completeBaseName();
        // dash is -1 when there is no dash, and left(-1) gives the whole name: "12.txt" is command
        // 12 unkeyed, "12-abc.txt" is command 12 with key "abc", and "x.txt" fails toInt and is
        // skipped.
        const int dash = name.indexOf(QLatin1Char('-'));
        bool isNumber = false;
        const int command = name.left(dash).toInt(&isNumber, 10);
        if (!isNumber || command < 0 || command > 0xFFFF)
            continue;
        QFile input(file.filePath());
        CannedReply reply;
        QByteArray text;
        // A file that will not open leaves input closed and reports the same error as a file that
        // does not parse.
        if (input.open(QIODevice::ReadOnly))
            text = input.readAll();
        if (!input.isOpen()
            || !google::protobuf::TextFormat::ParseFromString(text.toStdString(), &reply.message)) {
            *error = QStringLiteral("%1 is no pb_clt_t_user in text format").arg(file.filePath());
            return false;
        }
        const auto match = resultLine.match(QString::fromUtf8(text));
        // Without the line the result stays 0; a larger value is clamped, so "# result: 300" gives
        // 255.
        if (match.hasMatch())
            reply.result = qBound(0, match.captured(1).toInt(), 255);
        set(command, reply, dash < 0 ? QString() : name.mid(dash + 1));
    }
    return true;
}

std::optional<Reply> CannedReplies::answer(const Request& request) const
{
    const QString key = request.args().value(0);
    // An empty or absent first argument goes straight to the unkeyed reply, because an empty key
    // would find that same entry anyway.
    const CannedReply* reply = key.isEmpty() ? nullptr : find(request.command, key);
    if (!reply)
        reply = find(request.command);
    if (!reply)
        return std::nullopt;
    return Reply::message(reply->message, reply->result);
}

const CannedReply* CannedReplies::find(int command, const QString& key) const
{
    const auto found = m_replies.find({command, key});
    return found == m_replies.end() ? nullptr : &found->second;
}

void CannedReplies::set(int command, const CannedReply& reply, const QString& key)
{
    m_replies[{command, key}] = reply;
}

std::vector<QString> CannedReplies::keys(int command) const
{
    std::vector<QString> found;
    // lower_bound on (command, empty) lands on the command's first entry, which is its unkeyed
    // reply when it has one; that entry is skipped, and the keys come out in string order.
    for (auto it = m_replies.lower_bound({command, QString()}); it != m_replies.end() && it->first.first == command;
         ++it) {
        if (!it->first.second.isEmpty())
            found.push_back(it->first.second);
    }
    return found;
}

void CannedReplies::remove(int command)
{
    // Erases the half-open range from the command's first entry to the first entry of command + 1,
    // which covers all its keyed and unkeyed replies.
    m_replies.erase(m_replies.lower_bound({command, QString()}), m_replies.lower_bound({command + 1, QString()}));
}

} // namespace fake
