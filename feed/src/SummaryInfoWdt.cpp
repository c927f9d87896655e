/*
 * Header row of a feed entry: avatar, sender name, summary and relative time, with an optional job
 * line under them. Avatars are fetched once per sender across all headers: static lists hold
 * senders whose file has arrived and senders being fetched, each header runs at most one download,
 * and a finished download is announced with userHeaderDownloaded so other headers of that sender
 * take the file. The setters create the labels and layoutUI places them. Clicking avatar or name
 * opens the sender's card through the installed information interface, one card at a time.
 */
#include "details/SummaryInfoWdt.h"

#include "details/FeedLog.h"
#include "details/FeedText.h"
#include "details/SingleDynamicWdt.h"

#include "BoundedPictureLater.h"
#include "ICloudDocService.h"
#include "KexonInformation.h"
#include "LocalClock.h"
#include "PictureFunctions.h"
#include "PictureLabel.h"
#include "ProjectFeedPage.h"
#include "VQLabel.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString kAvatarMask = QStringLiteral(":/icon/resources/images/picture_mask.png");
// The sender of system messages, who has no card.
const QString kSystemSender = QStringLiteral("10000");

} // namespace

// Avatar side length in pixels, also the header's maximum height.
const int SummaryInfoWdt::m_smryHeight = 70;
// Senders whose avatar file is on disk, shared by all headers; a failed download never enters it,
// so a later entry retries.
QStringList SummaryInfoWdt::m_dldedUserIdList;
// Senders some header is downloading now; a header that finds its sender here waits for the
// announcement.
QStringList SummaryInfoWdt::m_dldingUserIdList;
// Set while a personal card is open from any header.
bool SummaryInfoWdt::s_showingCard = false;

SummaryInfoWdt::SummaryInfoWdt(QWidget* parent)
    : QFrame(parent)
{
    setAutoFillBackground(true);
}

SummaryInfoWdt::~SummaryInfoWdt()
{
    // The next entry of that sender tries again.
    if (m_download.isRunning())
        m_download.cancel();
    if (!m_downloadingUserId.isEmpty())
        forgetDownload();
}

void SummaryInfoWdt::setUserInfo(const QString& headerPath, const QString& userId, const QString& userName,
                                 const QString& userJob)
{
    setUserHeader(headerPath);
    // A given header path is shown as it is and no download is tracked for it.
    if (!userId.isEmpty() && headerPath.isEmpty())
        setUserId(userId);
    else
        m_userId.clear(); // a recycled header takes no avatar of its former sender
    setUserName(userName);
    setUserJob(userJob);
    // Clickability follows the sender id even when a header path was given.
    setUserClickable(userId);
}

void SummaryInfoWdt::setUserHeader(const QString& path)
{
    m_headerPath = path;
    if (!m_headerLabel) {
        m_headerLabel = new PictureLabel(QStringLiteral("SummaryInfoWdt_headerLbl"), this);
        m_headerLabel->setFixedSize(m_smryHeight, m_smryHeight);
        setWidgetMask(m_headerLabel, QSize(m_smryHeight, m_smryHeight), kAvatarMask);
    }
    setAvatarPixmap(m_headerLabel, path);
}

void SummaryInfoWdt::setUserId(const QString& userId)
{
    m_userId = userId;
    const QString path = avatarFilePath(userId);
    if (path.isEmpty())
        return; // no file can be named after it: the default avatar stays
    // A sender listed here whose file is missing from disk falls through to a new download.
    if (m_dldedUserIdList.contains(userId) && QFile::exists(path)) {
        setUserHeader(path);
        return;
    }
    if (m_dldingUserIdList.contains(userId))
        return; // another entry fetches it and passes it on
    // A header given to another sender lets the download of its former one
    // finish, since other entries of that sender wait for it; this sender's
    // avatar follows when it has ended.
    if (!m_downloadingUserId.isEmpty())
        return;
    m_dldingUserIdList.append(userId);
    m_downloadingUserId = userId;
    // While this runs, the sender is in the in-flight list and m_downloadingUserId names it;
    // forgetDownload clears both.
    m_download.start(this, [&userId](ICloudDocService& service, FileTransferSink* sink) {
        QString target = avatarFilePath(userId);
        return service.downloadAvatar(userId, target, 0, sink);
    });
}

void SummaryInfoWdt::response(qint64, qint64)
{
}

void SummaryInfoWdt::finished(int code, const QString&)
{
    m_download.ended();
    const QString path = avatarFilePath(m_downloadingUserId);
    // Any result other than success, or a success that left no file, ends as a failure.
    if (code != TransferSucceeded || !QFile::exists(path)) {
        endDownload(false);
        return;
    }
    // What came may be no picture: a failed download too, whose copy goes.
    // One too large to show is whole and stays, the avatar the sender has:
    // its entries keep the default avatar, and nothing fetches or decodes it
    // again (BoundedPicture.h). The other entries of the sender wait.
    decodeBoundedPictureLater(path, QSize(m_smryHeight, m_smryHeight), Qt::KeepAspectRatioByExpanding, this,
                              [this, path](const BoundedPicture& picture) {
                                  if (picture.isUnreadable())
                                      QFile::remove(path);
                                  endDownload(!picture.isUnreadable());
                              });
}

void SummaryInfoWdt::endDownload(bool arrived)
{
    // Copied first because forgetDownload clears m_downloadingUserId.
    const QString userId = m_downloadingUserId;
    const QString path = avatarFilePath(userId);
    forgetDownload();
    if (arrived) {
        // The header may show another sender by now; then only the list and the signal carry the
        // result.
        if (userId == m_userId)
            setUserHeader(path);
        if (!m_dldedUserIdList.contains(userId))
            m_dldedUserIdList.append(userId);
        emit userHeaderDownloaded(userId, path);
    } else {
        qCDebug(lcFeed).noquote() << "failed to download user header picture" << userId;
    }
    // The header now shows another sender, whose avatar waited for this one.
    if (!m_userId.isEmpty() && m_userId != userId)
        setUserId(m_userId);
}

void SummaryInfoWdt::forgetDownload()
{
    // Takes the sender out of the shared in-flight list, so any header may start that download
    // again.
    m_dldingUserIdList.removeAll(m_downloadingUserId);
    m_downloadingUserId.clear();
}

void SummaryInfoWdt::setUserName(const QString& name)
{
    if (!m_nameLabel) {
        m_nameLabel = new VQLabel(QStringLiteral("SummaryInfoWdt_UserName"), this);
        m_nameLabel->setTextFormat(Qt::PlainText);
    }
    m_nameLabel->setText(FeedText::shown(name));
}

void SummaryInfoWdt::setUserJob(const QString& job)
{
    if (job.isEmpty()) {
        // An empty job removes its label; deleting a null label does nothing.
        delete m_jobLabel;
        m_jobLabel = nullptr;
        return;
    }
    if (!m_jobLabel) {
        m_jobLabel = new VQLabel(QStringLiteral("SummaryInfoWdt_JobTime"), this);
        m_jobLabel->setTextFormat(Qt::PlainText);
        // Before layoutUI has built the text column, layoutSmryJob places the label later.
        if (m_textColumn)
            m_textColumn->addWidget(m_jobLabel);
    }
    m_jobLabel->setText(job);
}

void SummaryInfoWdt::setSummary(const QString& text)
{
    if (!m_summaryLabel) {
        m_summaryLabel = new VQLabel(QStringLiteral("SummaryInfoWdt_Summary"), this);
        m_summaryLabel->setTextFormat(Qt::PlainText);
        m_summaryLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        m_summaryLabel->setWordWrap(true);
        m_summaryLabel->setScaledContents(true);
    }
    m_summaryLabel->setText(FeedText::shown(text));
}

void SummaryInfoWdt::setTime(const QDateTime& time)
{
    if (!m_timeLabel) {
        m_timeLabel = new VQLabel(QStringLiteral("SummaryInfoWdt_JobTime"), this);
        m_timeLabel->setTextFormat(Qt::PlainText);
        m_timeLabel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    }
    // Kept so updateTime can recompute the relative text as time passes.
    m_dateTime = time;
    m_timeLabel->setText(getTimeStr(time));
}

void SummaryInfoWdt::updateTime()
{
    if (m_timeLabel)
        m_timeLabel->setText(getTimeStr(m_dateTime));
}

namespace {
// The texts LocalClock::relativeText translates in this class's context, named
// here for the translators' tools.
[[maybe_unused]] const char* const kRelativeTimeTexts[] = {
    QT_TRANSLATE_NOOP("SummaryInfoWdt", "Invalid time"),
    QT_TRANSLATE_NOOP("SummaryInfoWdt", "Just now"),
    QT_TRANSLATE_NOOP("SummaryInfoWdt", "%1 minutes ago"),
    QT_TRANSLATE_NOOP("SummaryInfoWdt", "%1 hours ago"),
    QT_TRANSLATE_NOOP("SummaryInfoWdt", "%1 days ago"),
};
} // namespace

QString SummaryInfoWdt::getTimeStr(const QDateTime& time)
{
    // The context has to match the one the texts above are registered under, or their translations
    // are not found.
    return LocalClock::relativeText(time, "SummaryInfoWdt");
}

void SummaryInfoWdt::setCurrentUserId(const QString& userId)
{
    // Counting the user as downloaded lets their avatar file show without a fetch whenever the
    // file exists.
    if (!m_dldedUserIdList.contains(userId))
        m_dldedUserIdList.append(userId);
}

void SummaryInfoWdt::resetUserHeader(const QString& userId)
{
    const QString path = avatarFilePath(userId);
    // Only the sender this header shows is refreshed, and only from a file that exists.
    if (userId == m_userId && !path.isEmpty() && QFile::exists(path) && m_headerLabel)
        setAvatarPixmap(m_headerLabel, path);
}

void SummaryInfoWdt::onHeaderDownloaded(const QString& userId, const QString& headerPath)
{
    if (userId == m_userId)
        setUserHeader(headerPath);
}

void SummaryInfoWdt::layoutUI()
{
    // Returns until setUserHeader, setSummary and setTime have each run at least once.
    if (!m_headerLabel || !m_summaryLabel || !m_timeLabel)
        return;
    setMaximumHeight(m_smryHeight);
    // The name line has to exist before layoutSmryJob, which adds it to the text column when it
    // creates that column.
    layoutNameSmryTime();
    layoutSmryJob();
    if (!m_mainLayout) {
        m_mainLayout = new QHBoxLayout(this);
        m_mainLayout->setContentsMargins(0, 0, 0, 0);
        m_mainLayout->setSpacing(20);
    }
    // The indexOf and count checks keep repeated calls from adding items twice, e.g. a second
    // setDynData adds nothing once header and text column are in place.
    if (m_mainLayout->indexOf(m_headerLabel) < 0)
        m_mainLayout->insertWidget(0, m_headerLabel);
    if (m_mainLayout->count() < 2)
        m_mainLayout->addLayout(m_textColumn);
}

void SummaryInfoWdt::layoutNameSmryTime()
{
    if (!m_nameLine) {
        m_nameLine = new QHBoxLayout;
        m_nameLine->setContentsMargins(0, 0, 0, 0);
        m_nameLine->setSpacing(15);
    }
    if (m_nameLabel && m_nameLine->indexOf(m_nameLabel) < 0)
        m_nameLine->addWidget(m_nameLabel);
    if (m_nameLine->indexOf(m_summaryLabel) < 0)
        m_nameLine->addWidget(m_summaryLabel);
    if (m_nameLine->indexOf(m_timeLabel) < 0) {
        // The one-pixel spacing is added together with the time label, so only once.
        m_nameLine->addSpacing(1);
        m_nameLine->addWidget(m_timeLabel);
    }
}

void SummaryInfoWdt::layoutSmryJob()
{
    if (!m_textColumn) {
        m_textColumn = new QVBoxLayout;
        m_textColumn->setContentsMargins(0, 8, 0, 8);
        m_textColumn->setSpacing(0);
        m_textColumn->addLayout(m_nameLine);
        m_textColumn->addStretch();
    }
    if (m_jobLabel && m_textColumn->indexOf(m_jobLabel) < 0)
        m_textColumn->addWidget(m_jobLabel);
}

void SummaryInfoWdt::setUserClickable(const QString& userId)
{
    const bool clickable = !userId.isEmpty() && userId != kSystemSender;
    makeClickable(m_headerLabel, userId, clickable);
    makeClickable(m_nameLabel, userId, clickable);
}

void SummaryInfoWdt::makeClickable(VQLabel* label, const QString& userId, bool clickable)
{
    if (!label)
        return;
    label->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The old connection is dropped first so a reused header opens one card per click.
    disconnect(label, SIGNAL(clickedData(QVariant)), this, SLOT(onPersonalInfo(QVariant)));
    if (clickable) {
        label->setData(userId);
        // Queued, so the modal card opens after the click handling has returned.
        label->connectClickedData(this, SLOT(onPersonalInfo(QVariant)), Qt::QueuedConnection);
    } else {
        label->disableClick();
    }
}

void SummaryInfoWdt::onPersonalInfo(QVariant vUID)
{
    const QString uid = vUID.toString();
    if (uid.isEmpty())
        return;
    KexonInformation* host = ProjectFeedPage::infoInterface();
    // A click while any card is open, from this or another header, is ignored.
    if (!host || s_showingCard)
        return;
    s_showingCard = true;
    QString name;
    auto* entry = qobject_cast<SingleDynamicWdt*>(parentWidget());
    QWidget* hostWidget = entry ? entry->hostWidget() : nullptr;
    // The card runs modally; a push may rebuild the page meanwhile.
    QPointer<SummaryInfoWdt> self(this);
    // The card fills in the name; a result of 1 with a non-empty name is announced as a change to
    // that user.
    const int result = host->showPersonalInfo(uid, name, hostWidget);
    s_showingCard = false;
    if (self && result == 1 && !name.isEmpty())
        emit userInfoChanged(uid, name);
}
