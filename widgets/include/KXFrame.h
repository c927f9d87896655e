#pragma once

#include <QFrame>
#include <QString>

// The plain frame many widgets of the system derive from. Defined entirely in
// this header.
class KXFrame : public QFrame
{
public:
    explicit KXFrame(QWidget* parent)
        : KXFrame(QStringLiteral("KXFrame"), parent)
    {
    }

    KXFrame(const QString& objectName, QWidget* parent)
        : QFrame(parent)
    {
        setObjectName(objectName);
        setAutoFillBackground(true);
    }
};
