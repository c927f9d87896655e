#pragma once

// What the screenshot tests of every folder share: where the pictures go and
// the pause before a grab.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QString>

// <build>/screenshots (the build folder the tests are told about, or the
// working folder), made when missing.
inline QString screenshotFolder()
{
    const QByteArray build = qgetenv("KX_TEST_BINARY_DIR");
    const QString folder = (build.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(build))
                           + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

// Lets layouts, style polish and queued paints run before a grab.
inline void settle(int ms = 150)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
