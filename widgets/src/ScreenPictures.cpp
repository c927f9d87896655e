/*
 * These helpers pick a double-resolution "@2x" sibling of a resource picture when the screen's
 * device pixel ratio is above 1. They mark the loaded pixmap, or each animation frame, with the
 * matching ratio so it draws at its logical size. pictureFileFor chooses the file and reports the
 * scale, and loadPicture and playAnimation apply that scale.
 */
#include "ScreenPictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMovie>

void useScreenPictures()
{
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
}

QString pictureFileFor(const QString& path, qreal* scale)
{
    // Set before any return, so the caller's scale is 1 on every path that finds no @2x file.
    if (scale)
        *scale = 1;
    // Only resource paths ":/" are considered, and only when a GUI application exists with a ratio
    // above 1.
    if (!path.startsWith(QLatin1String(":/")) || !(qGuiApp && qGuiApp->devicePixelRatio() > 1))
        return path;
    const QFileInfo file(path);
    const QString twice = file.path() + QLatin1Char('/') + file.completeBaseName() + QStringLiteral("@2x")
                          + (file.suffix().isEmpty() ? QString() : QLatin1Char('.') + file.suffix());
    if (!QFile::exists(twice))
        return path;
    if (scale)
        *scale = 2;
    return twice;
}

QPixmap loadPicture(const QString& path, const char* format)
{
    qreal scale = 1;
    QPixmap pixmap;
    // If loading fails, the pixmap stays null and keeps its default ratio.
    if (pixmap.load(pictureFileFor(path, &scale), format))
        pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QSize shownSize(const QPixmap& pixmap)
{
    // A null pixmap has no ratio to divide by (it would round a NaN).
    if (pixmap.isNull())
        return QSize(0, 0);
    // A 200 by 100 pixmap at ratio 2 shows as 100 by 50.
    return pixmap.size() / pixmap.devicePixelRatioF();
}

QMovie* playAnimation(QLabel* label, const QString& path)
{
    qreal scale = 1;
    // The movie is parented to the label, so it goes with the label; scale is captured by value
    // for the frame handler.
    auto* movie = new QMovie(pictureFileFor(path, &scale), QByteArray(), label);
    QObject::connect(movie, &QMovie::frameChanged, label, [label, movie, scale] {
        QPixmap frame = movie->currentPixmap();
        frame.setDevicePixelRatio(scale);
        label->setPixmap(frame);
    });
    movie->start();
    return movie;
}
