/*
 * Turns each search text into at most kShownResults drop-down rows of the search box and acts on a
 * picked row. The results are owned until the next search or destruction, when each is released.
 * Rows carry their 1-based index into m_results, so the rows are cleared before the results go. A
 * picked project that has a tile on the list is reported through toPrjOverview(); any other is
 * fetched again from the store and shown in the project view dialog.
 */
#include "HomeFrame/SearchProjectWidget.h"

#include "HomeFrame/HomeProjectListView/ProjectListView.h"

#include "DataDefine.h"
#include "HighlightText.h"
#include "IPrjDataStorager.h"
#include "InformMsgBox.h"
#include "ProjectStoragers.h"
#include "SearchWdt.h"
#include "ShellPages.h"
#include "ShownNumbers.h"

namespace {

const QString& rowFormat()
{
    static const QString format = QStringLiteral(
        "<div style=\"font-size:14px;color:#999999\">%1</div><div style=\"font-size:12px;color:#999999\">"
        "<span>%2   </span><span>   %3   |</span><span>   %4   |</span><span>   %5</span></div>");
    return format;
}

} // namespace

SearchProjectWidget::SearchProjectWidget(ProjectListView* listView, QWidget* parent)
    : QObject(nullptr)
    , m_searchBox(new SearchWdt(parent))
    , m_listView(listView)
{
    connect(m_searchBox, &SearchWdt::searchKey, this, &SearchProjectWidget::onSearchKey);
    connect(m_searchBox, &SearchWdt::mouseClicked, this, &SearchProjectWidget::onMouseClicked);
}

SearchProjectWidget::~SearchProjectWidget()
{
    releaseResults();
}

void SearchProjectWidget::clearText()
{
    m_searchBox->clearText();
}

void SearchProjectWidget::releaseResults()
{
    for (IProjectInfo* project : m_results)
        project->release();
    m_results.clear();
}

void SearchProjectWidget::onSearchKey(const QString& key)
{
    // While the search waits the box must not offer rows of released results.
    m_searchBox->clearItems();
    releaseResults();
    QList<IProjectInfo*> found;
    const bool searched = prjDataStorager().searchProjects(key, found);
    // A later change may have searched while this search waited: the last
    // one to finish is shown.
    m_searchBox->clearItems();
    releaseResults();
    m_results = found;
    if (searched)
        showResults();
}

void SearchProjectWidget::showResults()
{
    m_searchBox->clearItems();
    // With eight results only rows 1 to 5 are added; with none the box stays empty.
    const int shown = qMin(kShownResults, m_results.size());
    for (int row = 0; row < shown; ++row)
        m_searchBox->addItem(itemText(m_results[row]), quint32(row + 1));
}

QString SearchProjectWidget::itemText(IProjectInfo* project)
{
    // One fill for all five, so a "%1" in a server text is never filled again.
    QString text = rowFormat().arg(escapeKeepingHighlight(project->name()),
                                   escapeKeepingHighlight(project->province()),
                                   escapeKeepingHighlight(project->city()),
                                   DataDefine::projectTypes().value(project->prjType()).toHtmlEscaped(),
                                   countText(project->memberCount(), QStringLiteral("%1人")));
    // Every occurrence of the first colour code in the filled row, whichever part it came from,
    // becomes the second.
    return text.replace(QStringLiteral("#ff5722"), QStringLiteral("#007aff"));
}

void SearchProjectWidget::onMouseClicked(const QVariant& data)
{
    const uint row = data.toUInt();
    // Row 3 picks m_results[2]; 0 and numbers past the current results are ignored, as after a
    // newer search.
    if (row == 0 || row > uint(m_results.size()))
        return;
    IProjectInfo* project = m_results[int(row) - 1];
    if (m_listView->contains(project->projectId())) {
        emit toPrjOverview(project->projectId());
        return;
    }
    showProject(project->projectId());
}

void SearchProjectWidget::showProject(const QString& prjId)
{
    QWidget* page = m_searchBox->parentWidget();
    IProjectInfo* fetched = prjDataStorager().fetchProject(prjId);
    if (!fetched) {
        InformMsgBox::prompt(QStringLiteral("查询项目失败！"), page);
        return;
    }
    ShellPages::runProjectViewDialog(fetched, false, page);
    // The fetched copy is released only after the dialog returns, because the dialog runs on it.
    fetched->release();
}
