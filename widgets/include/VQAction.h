#pragma once

#include <QAction>
#include <QString>

// A menu action that carries an object name, so the style sheet and tests can
// find it.
class VQAction : public QAction
{
public:
    VQAction(const QString& objectName, QObject* parent)
        : QAction(parent)
    {
        setObjectName(objectName);
    }
};
