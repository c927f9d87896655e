#pragma once

#include "pb_hxr.pb.h"

#include <QByteArray>
#include <QString>

// The sample project's feed: user 10001, project 1001, feed group "1001_77".
namespace feedsamples {

inline const QString kUserId = QStringLiteral("10001");
inline const QString kProjectId = QStringLiteral("1001");
inline const QString kGroupId = QStringLiteral("1001_77");

// The folder of the sample replies and pushes.
QString folder();
// Parses the file (relative to folder(), e.g. "pushes/text.txt") into
// message; false, with the reason on stderr, when it cannot.
bool load(const QString& relative, pb_clt_t_user& message);
// The text form parsed; an empty message when it does not parse.
pb_clt_t_user fromText(const char* text);
QByteArray bytesOf(const pb_clt_t_user& message);

// The answer to a project's group request.
pb_clt_t_user groupInfo(const QString& groupId, int latest, int initial = 0);
// A page of text messages with the sequence numbers first + 1 .. first +
// count, within initial + 1 .. latest; message n was sent at baseTime + 60 n.
pb_clt_t_user generatedPage(const QString& groupId, int first, int count, int latest, int initial = 0,
                            qint64 baseTime = 1765500000);

// What a pushed record of the sample project's group is.
enum class RecordKind { Text, Task, Report, File, ProjectChange, Invitation };
// A push of one record of the group "1001_77" with the sequence number seq,
// sent at time, from one of the project's members. Its body starts with
// "#<seq> "; every other text a person reads in it (the body's rest, a task's
// description, place and people, a report's text, a file's name, a changed
// project's address) is textLength characters of an address.
pb_clt_t_user pushedRecord(RecordKind kind, int seq, int textLength, qint64 time);
// The text of textLength characters that such a record carries.
QString recordText(int textLength);

} // namespace feedsamples
