// The files of a user's settings as any file may hold them, each read by its
// owner as the program reads it: "UserData/<user>/Project.ini" (UserSettings),
// the task page's filters "UserData/<user>/taskUiConfig" (TaskUiConfig) and the
// upload ids kept for resuming, "transferConfig" (TransferConfig). The input is
// each of the three. What is read and written back reads back the same, and a
// kept object key that an abort would name has the shape of our file keys.
#include "FuzzInput.h"
#include "FuzzProgramFolder.h"
#include "Task/TaskUiConfig.h"
#include "UserSettings.h"
#include "details/TransferConfig.h"

#include <QRegularExpression>
#include <QSettings>

#include <memory>

namespace {

const QString kUser = QStringLiteral("10001");

std::unique_ptr<FuzzProgramFolder> folder;

// The file's groups with a name (the store lists "" for keys that start with
// a "/"; no project or upload has an empty name, and the owners refuse one).
QStringList groupsOf(const QString& path)
{
    QStringList groups = QSettings(path, QSettings::IniFormat).childGroups();
    groups.removeAll(QString());
    return groups;
}

void checkUserSettings()
{
    UserSettings settings(kUser);
    settings.currentProject();
    settings.askDeleteTask();
    settings.loadCloudFileDownloadPath();

    QStringList plans;
    settings.recentPlan(plans);
    settings.appendRecentPlan(QStringLiteral("p"), QStringLiteral("a"));
    QStringList expected = plans.size() >= 3 ? plans.mid(1) : plans;
    expected << QStringLiteral("p$a");
    settings.recentPlan(plans);
    FUZZ_CHECK(plans == expected);

    const QHash<QString, int> ids = settings.loadPrjDynSeqId();
    settings.savePrjDynSeqId(ids);
    FUZZ_CHECK(settings.loadPrjDynSeqId() == ids);
}

void checkTaskFilters(const QString& path)
{
    TaskUiConfig config(kUser);
    for (const QString& project : groupsOf(path)) {
        const TaskUiConfig::Filters before = config.get(project);
        config.set(project, !before.onlyLookMine, before.status ^ 1);
        const TaskUiConfig::Filters after = TaskUiConfig(kUser).get(project);
        FUZZ_CHECK(after.onlyLookMine == !before.onlyLookMine && after.status == (before.status ^ 1));
    }
}

void checkKeptUploads(const QString& path)
{
    // "file/", 32 lower-case hexadecimal digits, then a file name's end.
    static const QRegularExpression fileKey(QStringLiteral("^file/[0-9a-f]{32}[^/\\x00-\\x1f\\x7f]*$"));
    TransferConfig& config = TransferConfig::instance();
    for (const QString& group : groupsOf(path)) {
        const KeptUpload kept = config.kept(group);
        const QByteArray abort = kept.keyToAbort();
        FUZZ_CHECK(abort.isEmpty() || fileKey.match(QString::fromUtf8(abort)).hasMatch());
        config.setUploadId(group, kept.uploadId, kept.objectKey);
        const KeptUpload again = config.kept(group);
        FUZZ_CHECK(again.uploadId == kept.uploadId && again.objectKey == kept.objectKey);
        config.remove(group);
        const KeptUpload removed = config.kept(group);
        FUZZ_CHECK(removed.uploadId.isEmpty() && removed.objectKey.isEmpty());
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzInput::silenceQtMessages();
    folder = std::make_unique<FuzzProgramFolder>(QStringLiteral("fuzz_user_settings"));
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    const QByteArray input = FuzzInput::bytes(data, size);
    const QString program = folder->next();
    for (const char* file : {"UserData/10001/Project.ini", "UserData/10001/taskUiConfig", "transferConfig"}) {
        if (!folder->write(file, input))
            return 0;
    }
    checkUserSettings();
    checkTaskFilters(program + QStringLiteral("/UserData/10001/taskUiConfig"));
    checkKeptUploads(program + QStringLiteral("/transferConfig"));
    return 0;
}
