#pragma once

#include "BoundedPictureLater.h"
#include "FileTypeIconTable.h"
#include "KXUIUtilityGlobal.h"
#include "ScreenPictures.h"
#include "VQLabel.h"

#include <QByteArray>
#include <QFileInfo>
#include <QPixmap>
#include <QSize>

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
};

// The picture label of the large-picture viewer.
class KXUI_EXPORT PictureViewLbl : public PictureLabel
{
    Q_OBJECT
public:
    explicit PictureViewLbl(QWidget* parent = nullptr);
    PictureViewLbl(const QString& objectName, QWidget* parent);
};
