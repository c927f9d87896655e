/*
 * Builds the button cell of one transfer row: five right-aligned buttons, each turning its press
 * or click into a signal that carries the row's id. Start, pause and give up also pass the
 * controller pointer the frame holds when the signal is sent; open and delete pass only the id.
 * setTransStatus picks the visible buttons from a per-state table. The frame never acts on the
 * transfer itself; whoever receives the signals does.
 */
#include "details/TransferOperatorFrame.h"

#include "details/FileInfo.h"

#include "VQButton.h"

#include <QHBoxLayout>

namespace {

// Each button gets a fixed object name, its caption and a pointing-hand cursor, and is parented to
// the frame that owns it.
VQButton* makeButton(const char* objectName, const QString& text, QWidget* parent)
{
    auto* button = new VQButton(QString::fromLatin1(objectName), parent);
    button->setText(text);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

TransferOperatorFrame::TransferOperatorFrame(const QString& id, FileTransferController* controller, QWidget* parent)
    : QFrame(parent)
    , m_start(makeButton("TransferOperatorFrame_m_start", QStringLiteral("开始"), this))
    , m_pause(makeButton("TransferOperatorFrame_m_pause", QStringLiteral("暂停"), this))
    , m_giveup(makeButton("TransferOperatorFrame_m_giveup", QStringLiteral("放弃"), this))
    , m_controller(controller)
    , m_id(id)
    , m_openFile(makeButton("TransferOperatorFrame_m_openFile", QStringLiteral("查看"), this))
    , m_deleteFile(makeButton("TransferOperatorFrame_m_deleteFile", QStringLiteral("删除"), this))
{
    setObjectName(QStringLiteral("TransferOperatorFrame"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 25, 0);
    layout->setSpacing(10);
    // The stretch comes first, so the buttons sit at the right edge, 25 pixels in.
    layout->addStretch();
    // The box layout leaves out hidden widgets, so the visible buttons close up against the right
    // edge.
    for (VQButton* button : {m_start, m_pause, m_giveup, m_openFile, m_deleteFile})
        layout->addWidget(button);

    connect(m_start, &QPushButton::clicked, this, &TransferOperatorFrame::start);
    connect(m_pause, &QPushButton::clicked, this, &TransferOperatorFrame::pause);
    connect(m_giveup, &QPushButton::clicked, this, &TransferOperatorFrame::giveup);
    // Open and delete react to the press rather than the click, and their slots run at once,
    // inside the press handling.
    connect(m_openFile, &QPushButton::pressed, this, &TransferOperatorFrame::onOpenFile, Qt::DirectConnection);
    connect(m_deleteFile, &QPushButton::pressed, this, &TransferOperatorFrame::onDeleteFile, Qt::DirectConnection);
}

void TransferOperatorFrame::setTransStatus(int state, bool canStartAgain)
{
    // Each row lists the visibility of start, pause, give up, view and delete; the cancelled state
    // has no row.
    static const struct {
        int state;
        bool start, pause, giveup, view, remove;
    } rows[] = {
        {TransDone, false, false, false, true, true},
        {TransRunning, false, true, true, false, false},
        {TransWaiting, false, true, true, false, false},
        {TransFailed, false, false, true, false, false},
        {TransPaused, true, false, true, false, false},
        {TransGone, false, false, false, false, true},
    };
    for (const auto& row : rows) {
        if (row.state != state)
            continue;
        // A failed transfer shows start only when the caller allows it. For example, TransFailed
        // with canStartAgain true shows start and give up only.
        m_start->setVisible(row.start || (state == TransFailed && canStartAgain));
        m_pause->setVisible(row.pause);
        m_giveup->setVisible(row.giveup);
        m_openFile->setVisible(row.view);
        m_deleteFile->setVisible(row.remove);
        return;
    }
}

void TransferOperatorFrame::start()
{
    // Sends the controller held now, which setController may have replaced since construction and
    // which may be null.
    emit startFileTransfer(m_id, m_controller);
}

void TransferOperatorFrame::pause()
{
    emit pauseFileTransfer(m_id, m_controller);
}

void TransferOperatorFrame::giveup()
{
    emit giveupFileTransfer(m_id, m_controller);
}

void TransferOperatorFrame::onOpenFile()
{
    emit openFile(m_id);
}

void TransferOperatorFrame::onDeleteFile()
{
    emit deleteFile(m_id);
}
