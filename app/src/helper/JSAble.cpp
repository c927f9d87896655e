#include "helper/JSAble.h"

#include "ProgramFolder.h"

JSAble::JSAble(const QString& fileName, QObject* host)
{
    m_script.load(ProgramFolder::path() + QStringLiteral("/script/") + fileName);
    // Qt ownership: the script never deletes its host. Its children and
    // deleteLater stay out of the script's reach.
    const QScriptValue wrapper = m_script.engine().newQObject(
        host, QScriptEngine::QtOwnership, QScriptEngine::ExcludeChildObjects | QScriptEngine::ExcludeDeleteLater);
    m_script.module().setProperty(QStringLiteral("mainWindow"), wrapper);
}

JSAble::~JSAble() = default;
