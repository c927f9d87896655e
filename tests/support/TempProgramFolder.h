#pragma once

#include <QString>
#include <QTemporaryDir>

#include <string>

// A throw-away program folder laid out like the installed one (config/,
// DBDrivers/, UserData/, language/, qss/, log/). While it lives, every library
// that asks ProgramFolder::path() gets this folder. It is always created under
// the system's temporary folder and aborts the test program if it cannot be,
// so a test never works on (or cleans up) whatever folder it happens to run in.
// Clean-up uses the path captured at creation and plain system calls, so it is
// safe even when the object dies during static destruction, after Qt's own
// globals are gone.
class TempProgramFolder
{
public:
    TempProgramFolder();
    ~TempProgramFolder();

    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // path() joined with a relative name, e.g. filePath("config/kexon").
    QString filePath(const QString& relative) const;

    // Writes a file below the folder, creating its parent folders.
    bool writeFile(const QString& relative, const QByteArray& contents) const;

    // Copies the built program folder's file (e.g. "DBDrivers/DBDrivers.ini")
    // into this folder; false when the build has no such file.
    bool copyFromBuild(const QString& relative) const;
    // Copies every file below a folder of the built program folder (e.g.
    // "language", the translations the program loads); false when the build
    // has no such folder or a file could not be copied.
    bool copyFolderFromBuild(const QString& relative) const;

    // The program folder of the build (where the libraries and data files land).
    static QString buildProgramFolder();

private:
    QTemporaryDir m_dir;
    std::string m_removeOnExit; // absolute, below the temporary folder
    std::string m_tempRoot;
};
