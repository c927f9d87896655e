#pragma once

// The login page (the login dialog's "OLoginWidget") as a test or a benchmark
// meets it: as soon as a window shows it, and signed in from as a user does.
#include "ComboxItemValueWidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Runs act once, on the login page, as soon as a shown window shows it;
// looks every intervalMs until then.
inline void whenLoginPageShows(std::function<void(QWidget* page)> act, int intervalMs = 2)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* page = window->isVisible() ? window->findChild<QWidget*>(QStringLiteral("OLoginWidget")) : nullptr;
            if (!page || !page->isVisible())
                continue;
            poll->stop();
            poll->deleteLater();
            act(page);
            return;
        }
    });
    poll->start(intervalMs);
}

// Types the name and the password into the page and presses its "登录"
// button; false when it has none.
inline bool signInOn(QWidget* page, const QString& name, const QString& password)
{
    page->findChild<ComboxItemValueWidget*>()->setCurrentText(name);
    page->findChild<QLineEdit*>(QStringLiteral("lineEditPassWord"))->setText(password);
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("登录")) {
            button->click();
            return true;
        }
    }
    return false;
}
