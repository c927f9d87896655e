#pragma once

// The notice (InformMsgBox) that an action of a test shows: read as soon as
// it shows, then closed, so that the test does not wait out the time a notice
// stays.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs action and returns the text of the first notice shown meanwhile ("" for
// none). look, when given, sees the notice as it shows, before it is closed.
inline QString noticeDuring(const std::function<void()>& action,
                            const std::function<void(QWidget* notice, QLabel* text)>& look = {})
{
    QString text;
    bool seen = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (seen || window->objectName() != QLatin1String("InformMsgBox") || !window->isVisible())
                continue;
            auto* label = window->findChild<QLabel*>(QStringLiteral("InformMsgBox_textLabel"));
            if (!label)
                continue;
            seen = true;
            text = label->text();
            if (look)
                look(window, label);
            if (auto* dialog = qobject_cast<QDialog*>(window))
                dialog->reject();
        }
    });
    watch.start();
    action();
    return text;
}
