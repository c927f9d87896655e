#pragma once

#include "helper/JSAble.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>

#include <vector>

class IProjectInfo;
class ProjectOverview;
class VQLabel;

// The grid of project tiles on the home page, followed by the tile that
// creates a project. The geometry comes from the layout script
// "home/ProjectListView.js": it places every tile of a pass in turn and gives
// the list's height, at every change of the tiles and at every resize. After
// each pass Tab walks the tiles as they stand, row by row, left to right,
// coming from the widget set with setFocusAfter().
//
// Tiles leave with deleteLater(): a click on a tile may still be handled
// (a dialog, a project opening) when the tile is removed.
class ProjectListView : public QLabel, public JSAble
{
    Q_OBJECT
public:
    explicit ProjectListView(QWidget* parent);
    ~ProjectListView() override;

    // Replaces every tile by one per project, in list order.
    void setProjects(const QList<IProjectInfo*>& projects);
    // A new tile in front.
    void addProject(IProjectInfo* project);
    // Refreshes the project's tile in place, or adds one in front.
    void addOrUpdateProject(IProjectInfo* project);
    // A recommended project at the end: its click asks to join.
    void addExampleProject(IProjectInfo* project);
    // The recommended tile now opens its project.
    void markJoined(const QString& prjId);
    void removeProject(const QString& prjId);
    // Refreshes the project's tile; no layout pass.
    void update(IProjectInfo* project);
    using QLabel::update;
    bool contains(const QString& prjId) const;
    int projectCount() const { return static_cast<int>(m_tiles.size()); }
    // Removes every project tile, without a layout pass.
    void clear();
    void relayout();
    // The widget from which Tab comes to the first tile.
    void setFocusAfter(QWidget* previous);

signals:
    void enter(QString prjId);
    void newProject();
    void joinProject(QString prjId);

public slots:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutTiles(const QSize& size);
    void placeTile(QWidget* tile);
    void orderFocus();
    ProjectOverview* createTile(IProjectInfo* project);
    ProjectOverview* tileOf(const QString& prjId) const;
    static void discard(ProjectOverview* tile);

    VQLabel* m_createTile = nullptr;
    std::vector<ProjectOverview*> m_tiles;
    QPointer<QWidget> m_focusBefore;
};
