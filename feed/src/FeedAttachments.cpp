/*
 * Builds attachment widgets for feed entries: picture thumbnails, file tiles, a row layout for
 * them and a modal picture viewer. All pictures are read from the controller's temporary
 * directory.
 */
#include "details/FeedAttachments.h"

#include "details/DynDataController.h"

#include "DldPictureLabel.h"
#include "FileDisplayWdt.h"
#include "PictureFunctions.h"
#include "PictureViewDlg.h"

#include <QHBoxLayout>
#include <QPointer>

namespace FeedAttachments {

bool isVoice(const QString& name)
{
    // The check is case-sensitive, so ".AMR" is not a voice file.
    return name.endsWith(QLatin1String(".amr"));
}

namespace {

constexpr int kTileSide = 100;

} // namespace

// Shows a placeholder until the picture is loaded. A click delivers the key, queued, to the
// receiver's onViewPicture(QVariant) slot, which it must have under that exact signature.
QWidget* thumbnail(const QString& key, QWidget* parent, QObject* receiver)
{
    auto* picture = new DldPictureLabel(parent);
    picture->setFixedSize(kTileSide, kTileSide);
    setFilePixmap(picture, QStringLiteral(":/icon/resources/images/thumb.png"));
    picture->setPicture(key, DynDataController::s_dynTmpDir);
    picture->setData(key);
    picture->connectClickedData(receiver, SLOT(onViewPicture(QVariant)), Qt::QueuedConnection);
    return picture;
}

QWidget* fileTile(const QString& key, const QString& name, QWidget* parent)
{
    auto* tile = new FileDisplayWdt(key, name, parent);
    tile->setUploadingState();
    tile->setPictureSize(kTileSide, kTileSide);
    return tile;
}

QHBoxLayout* row()
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    return layout;
}

void viewPicture(const QString& key, QWidget* parent)
{
    // The parent may take the viewer along while it runs.
    QPointer<PictureViewDlg> viewer = new PictureViewDlg(key, DynDataController::s_dynTmpDir, parent);
    viewer->exec();
    // If the dialog was destroyed during exec, data() is null and the delete does nothing.
    delete viewer.data();
}

} // namespace FeedAttachments
