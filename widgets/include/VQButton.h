#pragma once

#include <QPushButton>
#include <QString>
#include <QVariant>

// The flat push button of the widget library. Its colour comes from the style
// sheet through the dynamic property "type". Defined entirely in this header.
class VQButton : public QPushButton
{
public:
    // Colour types and the style names written to the property "type".
    enum ButtonType {
        Blue = 0,        // "blue"
        DialogBlue = 1,  // "dialog_blue"
        White = 2,       // "white"
        DialogWhite = 3, // "dialog_write"
    };

    VQButton(const QString& objectName, QWidget* parent)
        : QPushButton(parent)
    {
        setUp(objectName);
    }

    VQButton(ButtonType type, QWidget* parent)
        : QPushButton(parent)
    {
        setColorType(type);
        setUp(QStringLiteral("VQButton"));
    }

    // Writes the property only; the caller re-applies the style when needed.
    void setColorType(ButtonType type)
    {
        static const char* const names[] = {"blue", "dialog_blue", "white", "dialog_write"};
        setProperty("type", QString::fromLatin1(names[type]));
    }

    // Writes the property and re-applies the style, so the look changes now.
    void applyColorType(ButtonType type)
    {
        setColorType(type);
        setStyle(style());
    }

    void resetDefaultObjectName() { setObjectName(QStringLiteral("VQButton")); }

private:
    void setUp(const QString& objectName)
    {
        setObjectName(objectName);
        setFlat(true);
        setAutoFillBackground(true);
    }
};
