#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

class IProjectInfo;
class ProjectListView;
class SearchWdt;

// The home page's project search: every change of the text asks the project
// store's search, the first five results become rows of the search box's
// drop-down, and a picked row opens the project when the home page shows it,
// or shows its information with the offer to join.
//
// A row carries its number in the results, counted from 1 (0 is no row); the
// rows are cleared before the results they point into are released.
class SearchProjectWidget : public QObject
{
    Q_OBJECT
public:
    // The search box becomes a child of parent; the list view is asked which
    // projects have a tile.
    SearchProjectWidget(ProjectListView* listView, QWidget* parent);
    ~SearchProjectWidget() override;

    SearchWdt* widget() const { return m_searchBox; }
    void clearText();

    // The rich text of one result row; server texts are escaped, keeping only
    // the search's highlight.
    static QString itemText(IProjectInfo* project);

    static constexpr int kShownResults = 5;

signals:
    void toPrjOverview(QString prjId);

public slots:
    void onSearchKey(const QString& key);
    void onMouseClicked(const QVariant& data);

private:
    void releaseResults();
    void showResults();
    void showProject(const QString& prjId);

    SearchWdt* m_searchBox;
    QList<IProjectInfo*> m_results; // owned
    ProjectListView* m_listView;
};
