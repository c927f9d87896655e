#include "FileDisplayWdt.h"

#include "FirstSight.h"
#include "PictureFileWdt.h"
#include "PictureFunctions.h"
#include "TileFolders.h"
#include "ViewFileSink.h"
#include "details/DesktopOpen.h"

#include "DownloadBounds.h"
#include "ElideText.h"
#include "ICloudDocService.h"
#include "InformMsgBox.h"
#include "NeutralisedText.h"
#include "SafeLocalName.h"
#include "VQLabel.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

constexpr int kNameWidth = 70;
constexpr int kNameLines = 1;
// The side of the file-type icons a tile shows.
constexpr int kPictureSide = 66;

} // namespace

QString FileDisplayWdt::displayName(const QString& name, const QWidget* measure)
{
    const int width = qMax(kNameWidth, measure->contentsRect().width());
    return elideFileName(neutralisedText(name), measure, width, kNameLines);
}

FileDisplayWdt::FileDisplayWdt(Bare, const QString& displayPath, QWidget* parent)
    : QFrame(parent)
    , m_progress(new QProgressBar(this))
    , m_nameLabel(new VQLabel(QStringLiteral("FileDisplayWdt_fileNameLabel"), this))
    , m_fileName(QFileInfo(displayPath).fileName())
    , m_closeMark(new VQLabel(QStringLiteral("FileDisplayWdt_m_close"), this))
    , m_picture(new PictureFileWdt(this))
{
    setObjectName(QStringLiteral("FileDisplayWdt"));
    setMouseTracking(true);
    installEventFilter(this);
    setContentsMargins(0, 5, 10, 0);

    m_picture->setObjectName(QStringLiteral("FileDisplayWdt_picLbl"));
    m_picture->setProperty("filepath", displayPath);
    m_picture->setCursor(Qt::ArrowCursor);
    // A picture shows as a tile as large as the file-type icons, whatever
    // its own size.
    m_picture->setTileSide(kPictureSide);

    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    // The name takes the tile's width, which its picture gives, and never
    // widens the tile: it is cut again whenever its width or font changes.
    m_nameLabel->setMinimumWidth(kNameWidth);
    m_nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_nameLabel->installEventFilter(this);
    m_nameLabel->setText(displayName(m_fileName, m_nameLabel));

    m_progress->setObjectName(QStringLiteral("FileDisplayWdt_progress"));
    m_progress->setRange(0, 100);
    m_progress->setOrientation(Qt::Horizontal);
    m_progress->setTextVisible(false);
    m_progress->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter); // at its own size, not stretched to the name's width
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_progress);

    m_closeMark->hide();
    m_closeMark->setCursor(Qt::PointingHandCursor);
    m_closeMark->connectClicked(this, [this] { emit removeWdt(this); }, Qt::QueuedConnection);
}

FileDisplayWdt::FileDisplayWdt(const QString& displayPath, QWidget* parent)
    : FileDisplayWdt(Bare(), displayPath, parent)
{
    // Its place is kept while it is read.
    if (pictureFileType(displayPath) == PictureFileKind)
        m_picture->setFixedSize(kPictureSide, kPictureSide);
    setTilePixmap(m_picture, displayPath, kPictureSide);
}

FileDisplayWdt::FileDisplayWdt(const QString& key, const QString& displayPath, QWidget* parent)
    : FileDisplayWdt(Bare(), displayPath, parent)
{
    // The name comes from the server and names no file here: the tile shows
    // its type until the picture of a picture comes from the cloud.
    setFilePixmap(m_picture, typeIconPicture(displayPath));
    m_busy = true;
    m_service = createCloudFileService(QString(), QString());
    if (pictureFileType(key) == PictureFileKind) {
        // Its place is kept from the start; its picture is read or fetched
        // once the tile comes into view (a task may hold many).
        m_picture->setFixedSize(kPictureSide, kPictureSide);
        onFirstSight(m_picture, [this, key] { m_picture->setFile(key, TileFolders::root()); });
    }
    wireClicks(key);
    m_key = key;
    m_nameLabel->hide(); // the name is the tile's tool tip
    m_picture->setCursor(Qt::PointingHandCursor);
}

FileDisplayWdt::~FileDisplayWdt()
{
    if (m_sink)
        m_sink->detach();
    if (m_progress->value() != 100 && m_controller)
        m_controller->cancel();
    if (m_service)
        m_service->release();
}

void FileDisplayWdt::wireClicks(const QString& key)
{
    // Unique connections: wiring twice must not open twice.
    if (pictureFileType(key) == PictureFileKind) {
        m_picture->setData(key);
        m_picture->connectClickedData(m_picture, SLOT(onViewPicture(QVariant)), Qt::UniqueConnection);
    } else {
        m_picture->connectClicked(this, SLOT(openFile()), Qt::UniqueConnection);
    }
}

void FileDisplayWdt::setUploadingState()
{
    disconnect(m_picture, SIGNAL(clicked()), this, SLOT(openFile()));
    m_picture->setCursor(Qt::ArrowCursor);
    m_nameLabel->hide();
    m_busy = true;
}

void FileDisplayWdt::setUploadedState()
{
    m_picture->connectClicked(this, SLOT(openFile()), Qt::UniqueConnection);
    m_picture->setCursor(Qt::PointingHandCursor);
    m_nameLabel->hide();
    m_busy = false;
}

void FileDisplayWdt::setRemovableState()
{
    disconnect(m_picture, SIGNAL(clicked()), this, SLOT(openFile()));
    m_picture->setCursor(Qt::ArrowCursor);
    m_progress->hide();
    m_busy = false;
}

void FileDisplayWdt::setProgress(int percent)
{
    m_progress->show();
    m_progress->setValue(percent);
    if (percent == 100)
        m_progress->hide();
}

void FileDisplayWdt::setFilePath(const QString& key)
{
    if (!m_service)
        m_service = createCloudFileService(QString(), QString());
    m_key = key;
    wireClicks(key);
}

void FileDisplayWdt::setPicture(const QString& path)
{
    setFilePixmap(m_picture, path);
}

void FileDisplayWdt::setPictureSize(int width, int height)
{
    m_picture->setFixedSize(width, height);
    m_picture->resize(width, height);
    m_picture->adjustSize();
}

void FileDisplayWdt::transferEnd()
{
    m_transferring = false;
    m_controller = nullptr; // the download has ended and frees itself
}

void FileDisplayWdt::openFile()
{
    // The copy is kept under the object's key: another file of the same name
    // is another object and never opens in its stead.
    // A key may hold another object's key and name ("a" opened as "b.pdf",
    // "a/b.pdf"): what stands in the way of one's copy is never opened in
    // its stead.
    const QString local = TileFolders::openedFilePath(m_key, safeLocalName(m_fileName, m_key));
    const QFileInfo copy(local);
    if (copy.isFile()) {
        openWithDesktop(local, this);
        return;
    }
    if (local.isEmpty() || !m_service || copy.exists() || !QDir().mkpath(copy.path())) {
        InformMsgBox::prompt(QStringLiteral("打开文件失败!"), this);
        return;
    }
    QPointer<FileDisplayWdt> self(this);
    auto* sink = new ViewFileSink(
        local, [self](int percent) {
            if (self)
                self->setProgress(percent);
        },
        this);
    m_sink = sink;
    connect(sink, &ViewFileSink::transferEnd, this, &FileDisplayWdt::transferEnd);
    m_transferring = true;
    m_controller = m_service->complexDownloadFile(
        m_key, local, sink, DownloadBounds::ofRecord(m_recordedBytes, DownloadBounds::kAttachment));
}

bool FileDisplayWdt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_nameLabel) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
            m_nameLabel->setText(displayName(m_fileName, m_nameLabel));
    } else if (watched == this) {
        if (event->type() == QEvent::Enter) {
            // A name is no markup.
            setToolTip(Qt::convertFromPlainText(neutralisedText(m_fileName), Qt::WhiteSpaceNoWrap));
            if (!m_busy)
                m_closeMark->show();
        } else if (event->type() == QEvent::Leave) {
            m_closeMark->hide();
        }
    }
    return QFrame::eventFilter(watched, event);
}

void FileDisplayWdt::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    m_closeMark->move(m_picture->x() + m_picture->width() - 10, 0);
}
