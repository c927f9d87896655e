/*
 * Keeps the home page's project tiles in display order in m_tiles and lays them out through the
 * layout script, with the create tile always placed last. Each change to the set of tiles (set,
 * add, remove, example) ends in a layout pass: the script is reset to the current width, asked for
 * each tile's position in turn, and asked for the list's height, and then the Tab order is
 * rebuilt. Clicks on tiles are forwarded as enter() for the user's projects and as joinProject()
 * for recommended ones until markJoined() switches them. Removed tiles are hidden and disconnected
 * at once but deleted later.
 */
#include "HomeFrame/HomeProjectListView/ProjectListView.h"

#include "HomeFrame/HomeProjectListView/ProjectOverview.h"
#include "details/HomePageLog.h"

#include "IProjectInfo.h"
#include "VQLabel.h"

#include <QResizeEvent>

#include <algorithm>
#include <utility>

ProjectListView::ProjectListView(QWidget* parent)
    : QLabel(parent)
    , JSAble(QStringLiteral("home/ProjectListView.js"), this)
{
    setObjectName(QStringLiteral("ProjectListView"));
    // The create tile is not in m_tiles, so projectCount(), tileOf() and clear() never see it; it
    // is only placed and put in the Tab order.
    m_createTile = new VQLabel(QStringLiteral("ProjectListView_createProject"), this);
    // Tab reaches it and Space or Enter clicks it; a click leaves the focus.
    m_createTile->setFocusPolicy(Qt::TabFocus);
    // The dialog comes after the click's own handling has ended.
    m_createTile->connectClicked(this, SIGNAL(newProject()), Qt::QueuedConnection);
}

ProjectListView::~ProjectListView()
{
    // Children still waiting for deleteLater() go with the label.
    for (ProjectOverview* tile : m_tiles)
        delete tile;
}

void ProjectListView::discard(ProjectOverview* tile)
{
    tile->hide();
    // Dropping every connection first keeps a tile that is waiting for deletion from still sending
    // enter() or joinProject().
    tile->disconnect();
    tile->deleteLater();
}

ProjectOverview* ProjectListView::createTile(IProjectInfo* project)
{
    auto* tile = new ProjectOverview(project, this);
    tile->show();
    connect(tile, SIGNAL(mouseClick(const QString&)), this, SIGNAL(enter(const QString&)));
    return tile;
}

ProjectOverview* ProjectListView::tileOf(const QString& prjId) const
{
    const auto found = std::find_if(m_tiles.begin(), m_tiles.end(),
                                    [&](ProjectOverview* tile) { return tile->projectId() == prjId; });
    return found == m_tiles.end() ? nullptr : *found;
}

void ProjectListView::setProjects(const QList<IProjectInfo*>& projects)
{
    clear();
    for (IProjectInfo* project : projects)
        m_tiles.push_back(createTile(project));
    relayout();
}

void ProjectListView::addProject(IProjectInfo* project)
{
    m_tiles.insert(m_tiles.begin(), createTile(project));
    relayout();
}

void ProjectListView::addOrUpdateProject(IProjectInfo* project)
{
    // A known id keeps its tile and its position and needs no layout pass; only a new id costs
    // one.
    if (ProjectOverview* tile = tileOf(project->projectId()))
        tile->update(project);
    else
        addProject(project);
}

void ProjectListView::addExampleProject(IProjectInfo* project)
{
    auto* tile = new ProjectOverview(project, this);
    tile->setJoinState(0);
    tile->show();
    connect(tile, &ProjectOverview::mouseClick, this, &ProjectListView::joinProject);
    m_tiles.push_back(tile);
    relayout();
}

void ProjectListView::markJoined(const QString& prjId)
{
    ProjectOverview* tile = tileOf(prjId);
    if (!tile)
        return;
    // The connection is swapped and the tile kept, so the tile keeps its place and no layout pass
    // is needed.
    disconnect(tile, &ProjectOverview::mouseClick, this, &ProjectListView::joinProject);
    connect(tile, &ProjectOverview::mouseClick, this, &ProjectListView::enter);
    tile->setJoinState(1);
}

void ProjectListView::removeProject(const QString& prjId)
{
    const auto found = std::find_if(m_tiles.begin(), m_tiles.end(),
                                    [&](ProjectOverview* tile) { return tile->projectId() == prjId; });
    if (found == m_tiles.end()) {
        qCDebug(lcHomePage).noquote() << "cann't removeProject  , prjId :" << prjId;
        return;
    }
    discard(*found);
    m_tiles.erase(found);
    relayout();
}

void ProjectListView::update(IProjectInfo* project)
{
    if (ProjectOverview* tile = tileOf(project->projectId()))
        tile->update(project);
    else
        qCDebug(lcHomePage).noquote() << "cann't udpateProject  , prjId :" << project->projectId();
}

bool ProjectListView::contains(const QString& prjId) const
{
    return tileOf(prjId) != nullptr;
}

void ProjectListView::clear()
{
    for (ProjectOverview* tile : m_tiles)
        discard(tile);
    m_tiles.clear();
}

void ProjectListView::relayout()
{
    layoutTiles(size());
}

void ProjectListView::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    layoutTiles(event->size());
}

void ProjectListView::layoutTiles(const QSize& size)
{
    QtScriptHelper& script = scriptRunner();
    // reset must come first, because each calcNextPos call then returns the next position for this
    // width; the tiles are therefore placed in m_tiles order, with the create tile after them.
    script.call(QStringLiteral("reset"), size.width());
    for (ProjectOverview* tile : m_tiles)
        placeTile(tile);
    placeTile(m_createTile);
    // The height is asked for only after every placement, so it covers every tile placed in this
    // pass.
    setFixedHeight(script.call(QStringLiteral("suitableHeight"), false).toInt32());
    orderFocus();
}

void ProjectListView::setFocusAfter(QWidget* previous)
{
    m_focusBefore = previous;
    orderFocus();
}

// The order follows the places the script gave, whatever order it filled
// them in; tiles on one place keep their display order.
void ProjectListView::orderFocus()
{
    std::vector<QWidget*> stops(m_tiles.begin(), m_tiles.end());
    stops.push_back(m_createTile);
    std::stable_sort(stops.begin(), stops.end(), [](const QWidget* a, const QWidget* b) {
        return std::make_pair(a->y(), a->x()) < std::make_pair(b->y(), b->x());
    });
    // With no m_focusBefore (never set, or its widget gone, since the QPointer then reads null),
    // the first stop gets no predecessor and the chain starts there.
    QWidget* previous = m_focusBefore;
    for (QWidget* stop : stops) {
        if (previous)
            QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
}

void ProjectListView::placeTile(QWidget* tile)
{
    // Each call moves the script on to the next position; the tile keeps its own size and only its
    // top-left corner moves.
    const QScriptValue position = scriptRunner().call(QStringLiteral("calcNextPos")).toObject();
    QRect geometry = tile->geometry();
    geometry.moveTopLeft(QPoint(position.property(QStringLiteral("x")).toInt32(),
                                position.property(QStringLiteral("y")).toInt32()));
    tile->setGeometry(geometry);
}
