/*
 * Builds the fixed-size crash report form and runs its upload through kx_upload_file, with itself
 * as the sink. reportError starts at most one upload. finished removes the report and accepts
 * unless the report was declined. decline cancels a running upload, then removes the file itself.
 */
#include "Crash/BugReportDialog.h"

#include "ICloudDocService.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "AppLog.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

BugReportDialog::BugReportDialog(QWidget* parent)
    : QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("BugReportDialog"));
    setWindowTitle(tr("BugReportDialog"));
    // Equal minimum and maximum sizes fix the form at 525 by 336.
    resize(525, 336);
    setMinimumSize(525, 336);
    setMaximumSize(525, 336);

    m_header = new VQLabel(QStringLiteral("labelHeader"), this);
    m_header->setGeometry(218, 30, 90, 90);
    m_header->setStyleSheet(QStringLiteral("image: url(:/png/Resources/logo.png);"));

    m_tips = new VQLabel(QStringLiteral("labelTips"), this);
    m_tips->setGeometry(75, 160, 401, 20);
    m_tips->setText(tr("上报问题给我们的开发团队，帮助我们更好的改善产品吧！"));
    m_tips->resetDefaultObjectName();

    m_notReport = new VQButton(QStringLiteral("notReport"), this);
    m_notReport->setGeometry(68, 220, 151, 51);
    m_notReport->setText(tr("暂不上报"));
    m_notReport->resetDefaultObjectName();
    m_notReport->setColorType(VQButton::DialogWhite);

    m_report = new VQButton(QStringLiteral("report"), this);
    m_report->setGeometry(310, 220, 151, 51);
    m_report->setText(tr("发送崩溃报告"));
    m_report->resetDefaultObjectName();
    m_report->setColorType(VQButton::DialogBlue);

    connect(m_report, &QPushButton::clicked, this, &BugReportDialog::reportError);
}

BugReportDialog::~BugReportDialog()
{
    if (m_upload)
        m_upload->release();
}

void BugReportDialog::setDumpPath(const QString& path)
{
    m_dumpPath = path;
}

QString BugReportDialog::objectKey() const
{
    // Example: a report at .../dump/a.dmp gives crash_log/pc/<today as yyyyMMdd>/a.dmp.
    return QStringLiteral("crash_log/pc/%1/%2")
        .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")), QFileInfo(m_dumpPath).fileName());
}

void BugReportDialog::reportError()
{
    // Disabled first, so a second click cannot start another upload; it stays disabled even when
    // there is nothing to send.
    m_report->setEnabled(false);
    if (m_upload || m_dumpPath.isEmpty() || !QFileInfo(m_dumpPath).isFile()) {
        qCDebug(lcApp) << "no crash report to send";
        return;
    }
    m_upload = kx_upload_file(m_dumpPath, objectKey(), this);
}

void BugReportDialog::decline()
{
    // Set before the cancel, so a finished() that the cancel still brings does not emit accept.
    m_declined = true;
    if (m_upload) {
        // Returns once the upload's thread has ended.
        m_upload->cancel();
        m_upload->release();
        m_upload = nullptr;
    }
    removeReport();
}

void BugReportDialog::response(qint64, qint64)
{
}

void BugReportDialog::finished(int code, const QString&)
{
    if (code != TransferSucceeded)
        qCDebug(lcApp) << "crash report upload ended with" << code;
    removeReport();
    // A declined report ends by the user's no, not by its upload.
    if (!m_declined)
        emit accept();
}

void BugReportDialog::removeReport()
{
    // finished() runs on the upload's thread and decline() on this one; the lock keeps the two
    // removals apart.
    std::lock_guard<std::mutex> lock(m_fileMutex);
    if (!m_dumpPath.isEmpty())
        QFile::remove(m_dumpPath);
}
