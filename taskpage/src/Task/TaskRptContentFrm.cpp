/*
 * Builds the body of a report entry in two phases. The setters create, replace or delete the text
 * label, voice widget and attachment tiles as children of the frame. finishLayout then places
 * whatever exists into a column: a row for text and voice, and a flow of tiles below it.
 * finishLayout may run again after later setters and adds only what is not yet laid out. Clicking
 * a picture tile queues onViewPicture with that tile's key.
 */
#include "Task/TaskRptContentFrm.h"

#include "Task/FlowDataController.h"

#include "DldPictureLabel.h"
#include "FileDisplayWdt.h"
#include "FirstSight.h"
#include "FlowLayout.h"
#include "KXVoice.h"
#include "OShadowWdt.h"
#include "PictureFunctions.h"
#include "PictureViewDlg.h"
#include "ServerTextLabel.h"
#include "TileFolders.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

const QString TaskRptContentFrm::kEntrySeparator = QStringLiteral("-_-");

namespace {

constexpr int kThumbnailSide = 60;

} // namespace

TaskRptContentFrm::TaskRptContentFrm(QWidget* parent)
    : KXFrame(QStringLiteral("no_border"), parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TaskRptContentFrm::setText(const QString& text)
{
    if (text.isEmpty()) {
        delete m_textLabel;
        m_textLabel = nullptr;
        return;
    }
    // A report is written by another user: plain text, wrapped within the flow.
    if (!m_textLabel)
        m_textLabel = new ServerTextLabel(ServerTextLabel::Wrapped, QStringLiteral("TaskRptContentFrm_textEdit"), this);
    m_textLabel->setServerText(text);
}

void TaskRptContentFrm::setVoice(const QString& url, int seconds)
{
    if (url.isEmpty()) {
        // Taken out of the row before deletion, so the row keeps no pointer to it.
        if (m_row && m_voice)
            m_row->removeWidget(m_voice);
        delete m_voice;
        m_voice = nullptr;
        return;
    }
    // A voice already present is kept as it is; the url and seconds of a later call are not
    // applied.
    if (m_voice)
        return;
    m_voice = new KXVoice(this);
    m_voice->setUrl(url, seconds);
}

void TaskRptContentFrm::setAttachments(const QStringList& entries)
{
    // Old tiles leave the flow before deletion; finishLayout adds the new ones.
    for (QWidget* tile : qAsConst(m_tiles)) {
        if (m_flow)
            m_flow->removeWidget(tile);
        delete tile;
    }
    m_tiles.clear();
    for (const QString& entry : entries) {
        // For "a1-_-Report.pdf" the parts are "a1" and "Report.pdf"; without the separator
        // parts.value(1) is empty, and the file tile gets an empty name.
        const QStringList parts = entry.split(kEntrySeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
        const QString key = parts.value(0);
        // The kind is judged from the whole entry, not from the key alone.
        if (pictureFileType(entry) == PictureFileKind)
            m_tiles.append(makePictureTile(key));
        else
            m_tiles.append(makeFileTile(key, parts.value(1)));
    }
}

QWidget* TaskRptContentFrm::makePictureTile(const QString& key)
{
    auto* picture = new DldPictureLabel(this);
    picture->setFixedSize(kThumbnailSide, kThumbnailSide);
    setFilePixmap(picture, QStringLiteral(":/icon/resources/images/thumb.png"));
    // The thumbnail is read or fetched once the tile comes into view, and
    // kept at the tile's size whatever the picture's.
    picture->setTileSide(kThumbnailSide);
    onFirstSight(picture, [picture, key] { picture->setPicture(key, TileFolders::root()); });
    // The key rides on the tile as its data and comes back as onViewPicture's argument when the
    // tile is clicked.
    picture->setData(key);
    picture->connectClickedData(this, SLOT(onViewPicture(QVariant)), Qt::QueuedConnection);
    return picture;
}

QWidget* TaskRptContentFrm::makeFileTile(const QString& key, const QString& name)
{
    auto* tile = new FileDisplayWdt(key, name, this);
    tile->setContentsMargins(0, 0, 0, 10);
    return tile;
}

void TaskRptContentFrm::finishLayout()
{
    // With nothing to show, the frame gets no layout at all.
    if (!m_textLabel && !m_voice && m_tiles.isEmpty())
        return;
    if (!m_column) {
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(15);
    }
    // The row is built once, from what exists at this call; a text or voice set later is not added
    // to it.
    if ((m_textLabel || m_voice) && !m_row) {
        m_row = new QHBoxLayout;
        m_row->setContentsMargins(0, 0, 0, 0);
        m_row->setSpacing(0);
        if (m_textLabel)
            m_row->addWidget(m_textLabel);
        if (m_voice)
            m_row->addWidget(m_voice);
        // With text, the label takes the width; without it, the stretch keeps the voice at the
        // left.
        if (m_textLabel)
            m_row->addSpacing(1);
        else
            m_row->addStretch(1);
        m_column->addLayout(m_row);
    }
    if (!m_tiles.isEmpty()) {
        if (!m_flow) {
            m_flow = new FlowLayout(0, 15, 15);
            m_column->addLayout(m_flow);
        }
        for (QWidget* tile : qAsConst(m_tiles)) {
            // Only tiles not yet in the flow are added, so repeated calls never add a tile twice.
            if (m_flow->indexOf(tile) < 0)
                m_flow->addWidget(tile);
        }
    }
}

void TaskRptContentFrm::onViewPicture(QVariant pathVar)
{
    const QString url = pathVar.toString();
    if (url.isEmpty())
        return;
    // The host may take the shade, the viewer and this entry along while the
    // viewer runs: nothing of them is touched afterwards.
    QPointer<QWidget> host = pictureViewerHost(this);
    // These QPointers turn null if their objects are destroyed while the viewer runs, so the
    // deletes and the opacity reset below then do nothing.
    QPointer<OShadowWdt> shade = new OShadowWdt(QStringLiteral("Vequa"), host);
    QPointer<PictureViewDlg> viewer = new PictureViewDlg(url, FlowDataController::pictureFolder(), host);
    if (host)
        host->setWindowOpacity(0.2);
    shade->execDlg(viewer);
    delete viewer.data();
    delete shade.data();
    if (host)
        host->setWindowOpacity(1.0);
}
