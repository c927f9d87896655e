/*
 * Shows a transfer's direction, then its state or progress in a per-state colour, then an error
 * mark. setFileInfo keeps a copy of the record and rebuilds the texts from it. The error mark's
 * tool tip is filled from that copy only when the pointer enters the mark, so it always gives the
 * last record's reason.
 */
#include "details/TransferStatusFrame.h"

#include "VQLabel.h"

#include <QEvent>
#include <QHBoxLayout>

TransferStatusFrame::TransferStatusFrame()
    : QLabel(nullptr)
    , m_textLabel(new VQLabel(QStringLiteral("TransferStatusFrame_m_textLabel"), this))
    , m_colorLabel(new VQLabel(QStringLiteral("TransferStatusFrame_m_colorLabel"), this))
    , m_errorLabel(new VQLabel(QStringLiteral("TransferStatusFrame_m_errorLabel"), this))
{
    // The frame filters the error mark's events for its tool tip. The mark starts hidden, and only
    // a failure with a reason shows it.
    m_errorLabel->setMouseTracking(true);
    m_errorLabel->installEventFilter(this);
    m_errorLabel->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_textLabel);
    layout->addWidget(m_colorLabel);
    layout->addWidget(m_errorLabel);
    layout->addStretch();
}

QString TransferStatusFrame::directionText(FileOperator fileOperator)
{
    switch (fileOperator) {
    case FileDownload:
        return QStringLiteral("下载");
    case FileUpload:
        return QStringLiteral("上传");
    default:
        return QString();
    }
}

void TransferStatusFrame::setFileInfo(const FileInfo& info)
{
    m_info = info;
    updateStatusLabel();
    m_textLabel->setText(directionText(m_info.fileOperator));
}

void TransferStatusFrame::updateStatusLabel()
{
    // Done, running and paused show the record's own status text. Failed, gone and waiting replace
    // it.
    QString text = m_info.status;
    QString colour;
    switch (m_info.transStatus) {
    case TransDone:
        colour = QStringLiteral("color:#2ec315;}");
        break;
    case TransRunning:
        colour = QStringLiteral("color:#0083e2;}");
        break;
    case TransFailed:
        colour = QStringLiteral("color:#ed1414;}");
        // For example, a failed download reads "下载失败".
        text = QStringLiteral("%1失败").arg(directionText(m_info.fileOperator));
        if (!m_info.failReason.isEmpty())
            m_errorLabel->show();
        break;
    case TransPaused:
        colour = QStringLiteral("color:#999999;}");
        break;
    case TransGone:
        colour = QStringLiteral("color:#bfbfbf;}");
        text = QStringLiteral("已删除");
        break;
    case TransWaiting:
        colour = QStringLiteral("color:#0083e2;}");
        text = QStringLiteral("%1等待").arg(directionText(m_info.fileOperator));
        break;
    default:
        break;
    }
    m_colorLabel->setText(text);
    // The selector matches the object name set in the constructor, and each colour string ends the
    // rule that this prefix opens.
    m_colorLabel->setStyleSheet(QStringLiteral("QLabel#TransferStatusFrame_m_colorLabel{border:none;") + colour);
}

bool TransferStatusFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_errorLabel && event->type() == QEvent::Enter)
        m_errorLabel->setToolTip(m_info.failReason);
    // The event is still passed on, so the label behaves as usual.
    return QLabel::eventFilter(watched, event);
}
