/*
 * Runs one command and swallows any exception it throws, logging the message of a std::exception,
 * so the work after it still runs.
 */
#include "details/IDBCommand.h"

#include "details/SyncLog.h"

#include <exception>

void runDBCommand(IDBCommand& command, ostrel::ORMSession& database)
{
    try {
        command.execute(database);
    } catch (const std::exception& error) {
        qCDebug(lcSync, "command failed , %s", error.what());
    } catch (...) {
        qCDebug(lcSync, "command failed");
    }
}
