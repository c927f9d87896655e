#pragma once

// For a target whose input is a file of the program folder. Each input gets a
// program folder of its own, named by the input's number: the toolkit keeps the
// settings files it has read and would take a file of the same name, size and
// time for the one before. Needs ProgramFolder (kx_fuzz_platform).

#include "FuzzInput.h"
#include "ProgramFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

class FuzzProgramFolder
{
public:
    explicit FuzzProgramFolder(const QString& name)
        : m_root(FuzzInput::scratchFolderTemplate(name))
    {
    }

    bool isValid() const { return m_root.isValid(); }

    // Removes the folder of the input before and makes the program folder a
    // new one; returns it.
    QString next()
    {
        if (!m_current.isEmpty())
            QDir(m_current).removeRecursively();
        m_current = m_root.filePath(QString::number(++m_inputs));
        QDir().mkpath(m_current);
        ProgramFolder::setPath(m_current);
        return m_current;
    }

    // Writes bytes as the file at name (a path inside the program folder);
    // false when it cannot.
    bool write(const char* name, const QByteArray& bytes) const
    {
        const QString path = m_current + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private:
    QTemporaryDir m_root; // removed with its files when the run ends (libFuzzer ends it with exit())
    QString m_current;
    quint64 m_inputs = 0;
};
