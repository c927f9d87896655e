#include "FileDisplayWdt.h"

#include "ElideText.h"
#include "NeutralisedText.h"
#include "PictureLabel.h"
#include "VQLabel.h"

#include <QEvent>
#include <QFileInfo>
#include <QProgressBar>
#include <QVBoxLayout>

FileDisplayWdt::FileDisplayWdt(const QString& filePath, QWidget* parent)
    : QFrame(parent)
    , m_fileName(QFileInfo(filePath).fileName())
    , m_picture(new PictureLabel(QStringLiteral("FileDisplayWdt_picLbl"), this))
    , m_nameLabel(new VQLabel(QStringLiteral("FileDisplayWdt_fileNameLabel"), this))
    , m_progress(new QProgressBar(this))
    , m_close(new VQLabel(QStringLiteral("FileDisplayWdt_m_close"), this))
{
    setObjectName(QStringLiteral("FileDisplayWdt"));
    setMouseTracking(true);
    setContentsMargins(0, 10, 10, 0);

    m_picture->setProperty("filepath", filePath);
    m_picture->setFilePixmap(filePath);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    // File names are shown as they are, never read as markup.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setText(elideFileName(neutralisedText(m_fileName), m_nameLabel, 70, 1));
    m_progress->setObjectName(QStringLiteral("FileDisplayWdt_progress"));
    m_progress->setOrientation(Qt::Horizontal);
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_picture);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_progress);

    // Over the tile's corner, outside the layout.
    m_close->move(50, 0);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->hide();
    m_close->connectClicked(this, [this] { emit removeWdt(this); }, Qt::QueuedConnection);

    installEventFilter(this);
}

void FileDisplayWdt::setProgressValue(int value)
{
    m_progress->show();
    m_progress->setValue(value);
    if (value >= 100)
        m_progress->hide();
}

void FileDisplayWdt::disabledEdit()
{
    removeEventFilter(this);
    m_close->hide();
}

bool FileDisplayWdt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this) {
        if (event->type() == QEvent::Enter) {
            setToolTip(m_fileName);
            m_close->show();
            m_close->raise();
        } else if (event->type() == QEvent::Leave) {
            m_close->hide();
        }
    }
    return QFrame::eventFilter(watched, event);
}
