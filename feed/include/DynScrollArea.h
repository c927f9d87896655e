#pragma once

#include "ProjectFeedGlobal.h"

#include <QList>
#include <QScrollArea>
#include <QString>

#include <memory>

class DynDataController;
class DynamicPage;
class QScrollBar;
struct SDynData;

// A feed that loads older records when scrolled to its bottom and newer ones
// at its top. The project page shows the records that concern the user in
// one; the project feed page uses its paged form.
class PROJECTFEED_EXPORT DynScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    // projectFeed: the project's whole feed; otherwise the records of the
    // project that concern the user.
    explicit DynScrollArea(bool projectFeed, QWidget* parent = nullptr);
    ~DynScrollArea() override;

    // Shows the project's feed as the user sees it; false when both ids are
    // the ones shown already.
    bool setProjUserId(const QString& projId, const QString& userId);
    // Loads more records: 50 at first, 20 afterwards; backward = older.
    void fetchMoreDynData(bool first, bool backward);
    bool isEmpty() const;
    // Records that arrived since the user last looked.
    int getNewMsgNum() const { return m_newMsgCount; }
    QString getProjId() const;
    QString getUserId() const;
    DynDataController* dynDataCtrler() const { return m_controller.get(); }
    // Adds the records as older ones.
    void addDynInfo(const QList<SDynData*>& records);

public slots:
    virtual void goTop();
    virtual void onScrollBarValueChanged(int val);
    virtual void onNewMessageReceived(bool bBackward);

signals:
    void newMsgNum(int num);
    void groupMsgNum(int num);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resetNewMsgCount();
    DynamicPage* page() const { return m_page; }

protected slots:
    void onNewMsgNum(int num);
    void onNetworkError();
    void onUserInfoChanged(const QString& uid, const QString& name);

private:
    std::unique_ptr<DynDataController> m_controller;
    DynamicPage* m_page;
    QScrollBar* m_scrollBar;
    int m_newMsgCount = 0;
};
