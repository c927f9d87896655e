#include "PictureViewDlg.h"

#include "BoundedPictureLater.h"
#include "DialogShadow.h"
#include "PictureLabel.h"
#include "ScreenPictures.h"
#include "TileFolders.h"
#include "VQToolButton.h"
#include "details/TilesLog.h"

#include "ICloudDocService.h"
#include "SharedIcon.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

namespace {

constexpr int kLargePicture = 2;
constexpr int kViewerBox = 600;

} // namespace

QString largePictureKey(const QString& key)
{
    const int dot = key.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return key;
    return key.left(dot) + QStringLiteral("_larger") + key.mid(dot);
}

PictureViewDlg::PictureViewDlg(const QString& key, const QString& cacheFolder, QWidget* parent)
    : OFramelessDlg(parent)
    , m_viewer(new PictureViewLbl(this))
    , m_column(new QVBoxLayout(this))
    , m_row(new QHBoxLayout)
    , m_closeButton(new VQToolButton(QStringLiteral("PictureViewDlg_closeBtn"), this))
    , m_key(key)
    , m_cacheFolder(cacheFolder)
{
    setMinimumSize(200, 200);
    resize(500, 500);

    m_waiting = playAnimation(m_viewer, QStringLiteral(":/gif/resources/images/WaitDialog/wait.gif"));
    fitViewer();

    m_row->addStretch();
    m_row->addWidget(m_viewer);
    m_row->addStretch();
    m_column->setContentsMargins(5, 5, 5, 5);
    m_column->addStretch();
    m_column->addLayout(m_row);
    m_column->addStretch();

    m_closeButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_closeButton->setIcon(sharedIcon(QStringLiteral(":/icon/resources/images/titlebar/close.png")));
    m_closeButton->setFixedSize(20, 20);
    connect(m_closeButton, &QToolButton::clicked, this, &QDialog::accept);
    connect(this, &PictureViewDlg::showed, this, &PictureViewDlg::onWidgetShow);
}

PictureViewDlg::~PictureViewDlg()
{
    m_download.cancel();
}

void PictureViewDlg::loadLargePicture(const QString& key, const QString& cacheFolder)
{
    m_localPath = TileFolders::localPathForKey(cacheFolder, largePictureKey(key));
    if (m_localPath.isEmpty()) {
        qCDebug(lcTiles) << "no local file for the picture key" << key;
        showFailure(QStringLiteral("图片无法显示"));
        return;
    }
    if (QFile::exists(m_localPath)) {
        setPicturePath(m_localPath);
        return;
    }
    if (m_download.isRunning())
        return;
    const QString target = m_localPath;
    m_download.start(this, [&key, &target](ICloudDocService& service, FileTransferSink* sink) {
        return service.downloadThumbnail(key, target, kLargePicture, sink);
    });
}

void PictureViewDlg::response(qint64, qint64)
{
}

void PictureViewDlg::finished(int code, const QString&)
{
    m_download.ended();
    if (code != TransferSucceeded || !QFile::exists(m_localPath)) {
        qCDebug(lcTiles) << "failed to download picture" << m_localPath << code;
        showFailure(QStringLiteral("下载失败"));
        return;
    }
    setPicturePath(m_localPath);
    update();
}

void PictureViewDlg::setPicturePath(QString picPath)
{
    if (!QFile::exists(picPath))
        return;
    stopBoundedPicturesLater(this);
    // Decoded at the largest size the viewer shows, off this thread; the
    // waiting animation runs meanwhile.
    const QSize box = QSize(kViewerBox, kViewerBox) * devicePixelRatioF();
    decodeBoundedPictureLater(picPath, box, Qt::KeepAspectRatio, this,
                              [this, picPath](const BoundedPicture& picture) { showPicture(picPath, picture); });
}

void PictureViewDlg::showPicture(const QString& picPath, const BoundedPicture& picture)
{
    if (!picture.isDecoded()) {
        qCDebug(lcTiles) << "not a picture that shows" << picPath;
        // A downloaded copy that is no picture would fail from the cache
        // forever: it goes, so the next opening asks the host again. One too
        // large to show is whole, and stays, known as such: the next opening
        // says so at once.
        if (picPath == m_localPath && picture.isUnreadable())
            QFile::remove(picPath);
        showFailure(QStringLiteral("图片无法显示"));
        return;
    }
    delete m_waiting;
    m_waiting = nullptr;
    m_viewer->setPixmap(QPixmap::fromImage(picture.image));
    if (m_failure) {
        m_failure->hide();
        m_viewer->show();
    }
    // The stretches above and below go, so the picture row takes the height.
    if (m_column->count() == 3) {
        delete m_column->takeAt(2);
        delete m_column->takeAt(0);
    }
    m_pictureSize = picture.fullSize;
    QSize size(qRound(m_pictureSize.width() / 100.0), qRound(m_pictureSize.height() / 100.0));
    size.scale(kViewerBox, kViewerBox, Qt::KeepAspectRatio);
    resize(size);
    fitViewer();
}

void PictureViewDlg::showFailure(const QString& text)
{
    delete m_waiting;
    m_waiting = nullptr;
    m_viewer->clear();
    m_viewer->hide();
    if (!m_failure) {
        m_failure = new QLabel(this);
        m_failure->setObjectName(QStringLiteral("PictureViewDlg_failure"));
        m_failure->setAlignment(Qt::AlignCenter);
        m_row->insertWidget(m_row->indexOf(m_viewer) + 1, m_failure);
        m_closeButton->raise();
    }
    m_failure->setText(text);
    m_failure->show();
}

void PictureViewDlg::fitViewer()
{
    // The label stretches what it shows to its own size, and a layout would
    // give it none (or, sized by the picture, make the dialog as large as a
    // photo): its size is set here, inside the margins, and the stretches
    // around it centre it. The animation keeps its own size; the picture
    // fills the room, its sides in proportion.
    const QMargins margins = m_column->contentsMargins();
    const QSize room = (size() - QSize(margins.left() + margins.right(), margins.top() + margins.bottom()))
                           .expandedTo(QSize(0, 0));
    if (m_pictureSize.isEmpty())
        m_viewer->setFixedSize(shownSize(m_viewer->pixmap(Qt::ReturnByValue)).boundedTo(room));
    else
        m_viewer->setFixedSize(m_pictureSize.scaled(room, Qt::KeepAspectRatio));
}

void PictureViewDlg::onWidgetShow()
{
    loadLargePicture(m_key, m_cacheFolder);
}

void PictureViewDlg::showEvent(QShowEvent* event)
{
    OFramelessDlg::showEvent(event);
    emit showed();
}

void PictureViewDlg::resizeEvent(QResizeEvent* event)
{
    OFramelessDlg::resizeEvent(event);
    fitViewer();
    if (QWidget* window = findVequaWdt(QStringLiteral("Vequa"), this); window && window != this) {
        const QRect frame = window->geometry();
        move(frame.x() + frame.width() / 2 - width() / 2, frame.y() + frame.height() / 2 - height() / 2);
    }
    const QRect area = rect();
    m_closeButton->move(area.right() - m_closeButton->width() - 10, area.top() + 10);
    m_closeButton->update();
}

QWidget* pictureViewerHost(QWidget* widget)
{
    constexpr int kSearchSteps = 11;
    QWidget* host = widget->parentWidget();
    for (int step = 0; host && !host->inherits("VQDialogBase") && step < kSearchSteps; ++step)
        host = host->parentWidget();
    return host;
}
