#pragma once

#include "FileTransfer.h"
#include "ProjectFeedGlobal.h"
#include "TileDownload.h"

#include <QDateTime>
#include <QFrame>
#include <QString>
#include <QStringList>
#include <QVariant>

class PictureLabel;
class QHBoxLayout;
class QVBoxLayout;
class VQLabel;

// The header line of a feed entry: the sender's masked avatar, name, a
// one-line summary, the time relative to now and the sender's job. A click on
// the avatar or name of a real user shows that person's card through the
// feed's host. Avatars are downloaded once per user in the process and passed
// on to every entry of the same sender.
class PROJECTFEED_TEST_EXPORT SummaryInfoWdt : public QFrame, public FileTransferSink
{
    Q_OBJECT
public:
    explicit SummaryInfoWdt(QWidget* parent);
    ~SummaryInfoWdt() override;

    // headerPath names a picture (a resource or a file) to show in place of
    // the sender's avatar; without one the avatar is looked up for userId.
    void setUserInfo(const QString& headerPath, const QString& userId, const QString& userName,
                     const QString& userJob);
    void setUserHeader(const QString& path);
    void setUserId(const QString& userId);
    void setUserName(const QString& name);
    // An empty job removes the job label.
    void setUserJob(const QString& job);
    void setSummary(const QString& text);
    void setTime(const QDateTime& time);
    void updateTime();
    void layoutUI();

    // Shows the user's cached avatar, when there is one.
    void resetUserHeader(const QString& userId);
    // Takes a downloaded avatar when the user is this entry's sender.
    void onHeaderDownloaded(const QString& userId, const QString& headerPath);

    QString userId() const { return m_userId; }
    QString headerPath() const { return m_headerPath; }
    QDateTime dateTime() const { return m_dateTime; }

    static int summaryHeight() { return m_smryHeight; }
    // The time as the feed shows it: "Just now", "%1 minutes ago", "%1 hours
    // ago", "%1 days ago" (calendar days), relative to LocalClock::now().
    static QString getTimeStr(const QDateTime& time);
    // The signed-in user's avatar is taken from the cache, not downloaded.
    static void setCurrentUserId(const QString& userId);

    void response(qint64 done, qint64 total) override;
    void finished(int code, const QString& uploadId) override;

signals:
    void userInfoChanged(QString uid, QString name);
    void userHeaderDownloaded(QString userId, QString headerPath);

public slots:
    void onPersonalInfo(QVariant vUID);

private:
    void setUserClickable(const QString& userId);
    void makeClickable(VQLabel* label, const QString& userId, bool clickable);
    void layoutNameSmryTime();
    void layoutSmryJob();
    // The avatar download ends: the avatar has arrived, or it failed.
    void endDownload(bool arrived);
    void forgetDownload();

    static const int m_smryHeight;
    static QStringList m_dldedUserIdList;
    static QStringList m_dldingUserIdList;
    static bool s_showingCard;

    QDateTime m_dateTime;
    QHBoxLayout* m_mainLayout = nullptr;
    QVBoxLayout* m_textColumn = nullptr;
    QHBoxLayout* m_nameLine = nullptr;
    PictureLabel* m_headerLabel = nullptr;
    QString m_headerPath;
    VQLabel* m_nameLabel = nullptr;
    QString m_userId;
    VQLabel* m_jobLabel = nullptr;
    VQLabel* m_summaryLabel = nullptr;
    VQLabel* m_timeLabel = nullptr;
    TileDownload m_download;
    QString m_downloadingUserId; // whose avatar the running download fetches, until it has ended
};
