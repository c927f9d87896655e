#pragma once

#include "KXFrame.h"
#include "ProjectFeedGlobal.h"

#include <QString>

class KexonInformation;
class PageNavigateWdt;
class PageViewScrollArea;

// A project's feed, page by page, with the page buttons below. The program
// that hosts it installs its KexonInformation once, before it creates the
// first feed page or view; the entries call it when the user asks for a
// person's card, a task, the project's information or a cloud file.
class PROJECTFEED_EXPORT ProjectFeedPage : public KXFrame
{
    Q_OBJECT
public:
    // The flag is not used: the page always shows the project's whole feed.
    explicit ProjectFeedPage(bool projectFeed, QWidget* parent = nullptr);
    ~ProjectFeedPage() override;

    // Replaces the installed host (the feed never deletes it).
    static void InstallKexonInformation(KexonInformation* information);
    static KexonInformation* infoInterface();

    void setProjUserId(const QString& projId, const QString& userId);
    QString getProjId() const;
    QString getUserId() const;
    bool isEmpty() const;
    // Back to page 1 when new records came in.
    void goTop();
    void fetchMoreDynData(bool first, bool backward);

    PageViewScrollArea* scrollArea() const { return m_scrollArea; }
    PageNavigateWdt* navigation() const { return m_navigation; }

signals:
    void newMsgNum(int num);

public slots:
    // Selects that page in the page bar, which shows it: the bar and the list
    // are always on the same page.
    void onGotoPage(int pageIdx);
    void onGroupMsgNum(int msgNum);

private:
    static KexonInformation* m_infoInterface;

    PageViewScrollArea* m_scrollArea;
    PageNavigateWdt* m_navigation;
};
