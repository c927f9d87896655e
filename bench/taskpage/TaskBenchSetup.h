#pragma once

// What the task page's benchmarks share: a program folder served by a fake
// backend, the signed-in user, and the peak memory of the process.

#include <QString>

namespace fake {
class FakeBackend;
}

namespace taskbench {

extern const char kUser[];

// A program folder for the page: the database driver and template, the
// style sheet and the task types, and the backend's address.
bool layOut(const QString& folder, const fake::FakeBackend& backend);

// The shipped style sheet of the program folder, on the whole application.
void useStyle();

bool runSql(const QString& database, const QString& sql);
QString databaseOf(const QString& folder);

// Signs the user in with a name of their own on their card, and waits until
// the backend answers (a task it does not have reads as deleted).
bool signIn();

} // namespace taskbench
