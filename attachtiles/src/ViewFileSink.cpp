/*
 * Follows the download of a file to be opened: reports percent progress, then opens it with the
 * desktop or tells the user why not.
 */
#include "ViewFileSink.h"

#include "details/DesktopOpen.h"

#include "InformMsgBox.h"

#include <QWidget>

ViewFileSink::ViewFileSink(const QString& localPath, Progress progress, QWidget* parent)
    : m_localPath(localPath)
    , m_progress(std::move(progress))
    , m_parent(parent)
{
}

void ViewFileSink::detach()
{
    m_parent = nullptr;
}

void ViewFileSink::response(qint64 done, qint64 total)
{
    if (total == 0 || !m_parent)
        return;
    // 512 of 2048 bytes gives 25; multiplying first keeps the integer division from giving 0.
    m_progress(int(done * 100 / total));
}

void ViewFileSink::finished(int code, const QString&)
{
    emit transferEnd();
    // Deferred, so members stay readable for the rest of this call.
    deleteLater();
    if (!m_parent)
        return;
    QString message;
    switch (code) {
    case TransferCancelled:
        message = QStringLiteral("用户取消!");
        break;
    case TransferSucceeded:
        openWithDesktop(m_localPath, m_parent);
        break;
    case TransferFailed:
        message = QStringLiteral("打开文件失败!");
        break;
    default:
        break;
    }
    if (!message.isEmpty())
        InformMsgBox::prompt(message, m_parent);
}
