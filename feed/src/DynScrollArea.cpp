/*
 * Shows a feed page in a vertical scroll area and asks a shared data controller for more records
 * whenever the user reaches either end, by scroll bar or by wheel. The constructor gives the page
 * the same controller and connects the controller's signals through queued connections, so they
 * are handled on a later event-loop turn. A running count of new messages is kept here and
 * reported through newMsgNum. Any scroll or wheel move clears the count, and setProjUserId clears
 * it along with the page when the project or user changes.
 */
#include "DynScrollArea.h"

#include "details/DynDataController.h"
#include "details/DynamicPage.h"

#include "InformMsgBox.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace {

// The first fetch fills the page with more records than each later fetch at either end.
constexpr int kFirstFetchCount = 50;
constexpr int kFetchCount = 20;

} // namespace

DynScrollArea::DynScrollArea(bool projectFeed, QWidget* parent)
    : QScrollArea(parent)
    , m_controller(std::make_unique<DynDataController>(projectFeed))
    , m_page(new DynamicPage(this))
    , m_scrollBar(verticalScrollBar())
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setWidget(m_page);
    // The page reads records through the controller, so it gets the controller before any signal
    // can reach it.
    m_page->setController(m_controller.get());

    DynDataController* controller = m_controller.get();
    // Queued, so these slots run later on this object's event loop, not inside the controller's
    // emit.
    connect(controller, &DynDataController::newMessageReceived, this, &DynScrollArea::onNewMessageReceived,
            Qt::QueuedConnection);
    connect(controller, &DynDataController::newMsgNum, this, &DynScrollArea::onNewMsgNum, Qt::QueuedConnection);
    connect(controller, &DynDataController::networkError, this, &DynScrollArea::onNetworkError, Qt::QueuedConnection);
    connect(controller, &DynDataController::synTaskNotify, m_page, &DynamicPage::onSynTaskNotify, Qt::QueuedConnection);
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &DynScrollArea::onScrollBarValueChanged);
    connect(m_page, &DynamicPage::userInfoChanged, this, &DynScrollArea::onUserInfoChanged);
}

DynScrollArea::~DynScrollArea()
{
    // The controller's client stops before the entries go.
    m_controller.reset();
}

// Returns false and changes nothing when both ids match the controller's. Otherwise it clears the
// count and the page's entries first, then hands the new ids to the controller.
bool DynScrollArea::setProjUserId(const QString& projId, const QString& userId)
{
    if (projId == m_controller->prjId() && userId == m_controller->userId())
        return false;
    m_newMsgCount = 0;
    m_page->onResetDynData();
    m_page->setCurrentUserId(userId);
    m_controller->setProjUserId(projId, userId);
    return true;
}

// Backward fetches records older than the page's oldest time and forward fetches records newer
// than its newest. An empty result leaves the page untouched, and existing entries refresh their
// times before new ones are added.
void DynScrollArea::fetchMoreDynData(bool first, bool backward)
{
    const int count = first ? kFirstFetchCount : kFetchCount;
    const QList<SDynData*> records = backward ? m_controller->fetchDynDataBackward(m_page->oldestTime(), count)
                                              : m_controller->fetchDynDataForward(m_page->newestTime(), count);
    if (records.isEmpty())
        return;
    m_page->updateTime();
    m_page->addDynInfo(records, backward);
}

bool DynScrollArea::isEmpty() const
{
    return m_page->isEmpty();
}

QString DynScrollArea::getProjId() const
{
    return m_controller->prjId();
}

QString DynScrollArea::getUserId() const
{
    return m_controller->userId();
}

void DynScrollArea::addDynInfo(const QList<SDynData*>& records)
{
    m_page->addDynInfo(records, true);
}

void DynScrollArea::goTop()
{
    if (m_newMsgCount < 1)
        return;
    // setValue(0) emits no valueChanged when the bar is hidden or already at the top, so the
    // handler is called directly to fetch newer records.
    if (!m_scrollBar->isVisible() || m_scrollBar->value() < 1)
        onScrollBarValueChanged(0);
    else
        m_scrollBar->setValue(0);
    m_newMsgCount = 0;
}

void DynScrollArea::onScrollBarValueChanged(int val)
{
    // Reaching the bottom loads older records and the top loads newer ones. When the range is
    // empty, the minimum equals the maximum and older records win.
    if (val == m_scrollBar->maximum())
        fetchMoreDynData(false, true);
    else if (val == m_scrollBar->minimum())
        fetchMoreDynData(false, false);
    resetNewMsgCount();
}

void DynScrollArea::onNewMessageReceived(bool bBackward)
{
    fetchMoreDynData(false, bBackward);
}

void DynScrollArea::wheelEvent(QWheelEvent* event)
{
    QScrollArea::wheelEvent(event);
    // With every entry in sight there is no scroll bar to reach an end with.
    if (m_scrollBar->isVisible())
        return;
    // A negative y turn is a scroll down, toward older records.
    const int turn = event->angleDelta().y();
    if (turn < 0)
        fetchMoreDynData(false, true);
    else if (turn > 0)
        fetchMoreDynData(false, false);
    resetNewMsgCount();
}

void DynScrollArea::resetNewMsgCount()
{
    m_newMsgCount = 0;
    emit newMsgNum(0);
}

void DynScrollArea::onNewMsgNum(int num)
{
    // Counts add up until a scroll clears them.
    m_newMsgCount += num;
    emit newMsgNum(m_newMsgCount);
}

void DynScrollArea::onNetworkError()
{
    InformMsgBox::prompt(tr("Network communication failed!"), this);
}

void DynScrollArea::onUserInfoChanged(const QString& uid, const QString& name)
{
    m_controller->updateUserInfo(uid, name);
}
