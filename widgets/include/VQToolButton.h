#pragma once

#include <QString>
#include <QToolButton>

// The flat tool button of the widget library. Defined entirely in this header.
class VQToolButton : public QToolButton
{
public:
    VQToolButton(const QString& objectName, QWidget* parent)
        : QToolButton(parent)
    {
        setObjectName(objectName);
        setAutoRaise(true);
        setAutoFillBackground(true);
    }
};
