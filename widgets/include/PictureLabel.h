#pragma once

#include "BoundedPictureLater.h"
#include "FileTypeIconTable.h"
#include "KXUIUtilityGlobal.h"
#include "ScreenPictures.h"
#include "VQLabel.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QSize>
#include <QtDebug>

#include <set>

// A label that shows a picture file, or the outline icon of any other file.
// Its functions are defined in this header; its meta-object (so style sheets
// and look-ups find it by its own class name) comes from the widget library.
class KXUI_EXPORT PictureLabel : public VQLabel
{
    Q_OBJECT
public:
    enum FileKind { OtherFile = 1, PictureFile = 2 };

    explicit PictureLabel(QWidget* parent)
        : VQLabel(parent)
    {
        setObjectName(QStringLiteral("PictureLabel"));
        setScaledContents(true);
    }

    PictureLabel(const QString& objectName, QWidget* parent)
        : VQLabel(objectName, parent)
    {
        setObjectName(objectName);
        setScaledContents(true);
    }

    // Shows the file, or the outline icon of its type (showPictureFile: a
    // picture from outside the program comes later, decoded within bounds off
    // this thread), and returns the size the pixmap takes on the screen now
    // (empty when nothing could be loaded, or the picture comes later).
    QSize setFilePixmap(const QString& path)
    {
        if (pictureFileType(path) == PictureFile)
            return showPictureFile(this, path);
        return showPictureFile(this, fileTypeIconTable::instance().iconPath(QStringLiteral("%1_Shape").arg(path)));
    }

    // PictureFile when the suffix names a picture (any case), OtherFile otherwise.
    static int pictureFileType(const QString& path)
    {
        struct CaselessLess {
            bool operator()(const QByteArray& a, const QByteArray& b) const
            {
                return qstricmp(a.constData(), b.constData()) < 0;
            }
        };
        static const std::set<QByteArray, CaselessLess> pictures{"jpg", "png", "bmp", "jpeg"};
        const QByteArray suffix = QFileInfo(path).suffix().toLocal8Bit();
        return pictures.count(suffix) ? PictureFile : OtherFile;
    }

    // The format to load the file with: the suffix, unless the first bytes say
    // PNG or JPEG (pictures saved under the wrong suffix still load).
    static void ImageFormate(const QString& path, QString& format)
    {
        format = QFileInfo(path).suffix();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
#ifndef OQTUTILS_BUILD
            qCritical() << "PictureLabel open pic fial!";
#endif
            return;
        }
        static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
        static const QByteArray jpegStart("\xff\xd8", 2);
        if (file.read(8) == pngSignature) {
            format = QStringLiteral("png");
        } else {
            file.seek(0);
            if (file.read(2) == jpegStart)
                format = QStringLiteral("jpg");
        }
        file.close();
    }
};

// The picture label of the large-picture viewer.
class KXUI_EXPORT PictureViewLbl : public PictureLabel
{
    Q_OBJECT
public:
    explicit PictureViewLbl(QWidget* parent = nullptr);
    PictureViewLbl(const QString& objectName, QWidget* parent);
};
