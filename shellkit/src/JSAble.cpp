#include "helper/JSAble.h"

#include "ProgramFolder.h"

#include <QPointer>
#include <QWidget>

namespace {

// What a layout script may know of its host: its name and size, as values.
// No object of ours reaches the script, so it can neither walk the host's
// children nor call anything that changes or deletes them.
QVariantMap hostValues(const QObject* host)
{
    QVariantMap values;
    if (!host)
        return values;
    values.insert(QStringLiteral("objectName"), host->objectName());
    if (const auto* widget = qobject_cast<const QWidget*>(host)) {
        values.insert(QStringLiteral("width"), widget->width());
        values.insert(QStringLiteral("height"), widget->height());
    }
    return values;
}

} // namespace

JSAble::JSAble(const QString& fileName, QObject* host)
{
    m_script.load(ProgramFolder::path() + QStringLiteral("/script/") + fileName);
    const QPointer<QObject> watched(host);
    m_script.setHost([watched] { return hostValues(watched.data()); });
}

JSAble::~JSAble() = default;
