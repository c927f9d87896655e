#include "HomeFrame.h"

#include "HomeFrame/ExampleProjectDisplayState.h"
#include "HomeFrame/HomeProjectListView/ProjectListView.h"
#include "HomeFrame/SearchProjectWidget.h"
#include "HomeFrame/ShowNormalProjectState.h"
#include "details/HomePageLog.h"
#include "details/HomePageResources.h"

#include "IPrjDataStorager.h"
#include "ProjectStoragers.h"
#include "SearchWdt.h"
#include "ShellPages.h"
#include "VNsNmLayout.h"
#include "VQLabel.h"

#include "pb_hxr.pb.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>

namespace {

enum ProjectPushType { ProjectsAddedOrChanged = 2, ProjectsRemoved = 3 };

// The project a pushed change makes: the stored one with the fields the entry
// carries (a change carries only what changed), or a new one; null when the
// entry has no id or names a project the user has left (a late push must not
// bring it back).
IProjectInfo* pushedProject(const pb_prj_t_info& entry)
{
    const QString id = QString::fromStdString(entry.f_prj_id());
    if (id.isEmpty()) {
        qCDebug(lcHomePage) << "pushed project without an id, left out";
        return nullptr;
    }
    if (prjDataStorager().hasLeft(id)) {
        qCDebug(lcHomePage).noquote() << "pushed project" << id << "was left by the user, left out";
        return nullptr;
    }
    if (IProjectInfo* stored = prjLocalStorager().loadProject(id)) {
        updateProjectFromPb(stored, entry);
        return stored;
    }
    return createProjectFromPb(entry);
}

} // namespace

HomeFrame::HomeFrame(QWidget* parent)
    : QFrame(parent)
    , JSAble(QStringLiteral("Home/HomeFrame.js"), this)
{
    initHomePageResources();
    auto* layout = new VNsNmLayout;
    const int spacing = scriptRunner().globalProperty(QStringLiteral("searchBoxSpacing")).toInt32();

    auto* scrollArea = new QScrollArea(this);
    m_listView = new ProjectListView(this);
    scrollArea->setWidget(m_listView);
    scrollArea->setWidgetResizable(true);
    scrollArea->setObjectName(QStringLiteral("scollArea"));
    // The tiles are the stops; the area itself is none. It keeps the tile
    // that takes the keyboard in sight.
    scrollArea->setFocusPolicy(Qt::NoFocus);
    m_keepFocusInSight =
        connect(qApp, &QApplication::focusChanged, scrollArea, [this, scrollArea](QWidget*, QWidget* now) {
            if (now && m_listView->isAncestorOf(now))
                scrollArea->ensureWidgetVisible(now);
        });
    const QScriptValue style = scriptRunner().globalProperty(QStringLiteral("scollAreaStyle"));
    scrollArea->setStyleSheet(style.isValid() ? style.toString() : QString());
    connect(m_listView, SIGNAL(enter(const QString&)), this, SIGNAL(enter(const QString&)));
    connect(m_listView, SIGNAL(joinProject(const QString&)), this, SLOT(joinProject(const QString&)));
    connect(m_listView, SIGNAL(newProject()), this, SIGNAL(newProject()));

    m_search = new SearchProjectWidget(m_listView, this);
    connect(m_search, &SearchProjectWidget::toPrjOverview, this, &HomeFrame::toPrjOverview);
    // Tab goes from the search to the tiles.
    m_listView->setFocusAfter(firstFocusStop());

    layout->addSpacing(spacing);
    layout->addWidget(m_search->widget());
    layout->addSpacing(spacing);
    layout->addWidget(new VQLabel(QStringLiteral("HomeFrame_separatorSearch"), this));
    layout->addWidget(scrollArea);
    setLayout(layout);

    m_state = std::make_shared<ShowNormalProjectState>(this);
    kx_data_push_service_attach(this);
}

HomeFrame::~HomeFrame()
{
    // The children go after this body; none of them scrolls any more.
    disconnect(m_keepFocusInSight);
    kx_data_push_service_detach(this);
    m_state.reset();
    delete m_search;
}

void HomeFrame::setDisplayState(std::shared_ptr<ProjectDisplayState> state)
{
    m_state = std::move(state);
}

void HomeFrame::showProjects()
{
    setDisplayState(std::make_shared<ShowNormalProjectState>(this));
    // A state may replace itself while it works; the local copy keeps it alive
    // until it has returned.
    const auto state = m_state;
    state->display();
}

QWidget* HomeFrame::firstFocusStop() const
{
    return m_search->widget()->lineEdit();
}

void HomeFrame::clearSearchText()
{
    m_search->clearText();
}

void HomeFrame::addProject(IProjectInfo* project)
{
    const auto state = m_state;
    state->addProject(project);
}

void HomeFrame::prjInfoChanged(IProjectInfo* project)
{
    m_listView->update(project);
}

void HomeFrame::removeProject(const QString& prjId)
{
    m_listView->removeProject(prjId);
    if (m_listView->projectCount() == 0) {
        setDisplayState(std::make_shared<ExampleProjectDisplayState>(this));
        const auto state = m_state;
        state->display();
    }
}

void HomeFrame::joinProject(const QString& prjId)
{
    if (ShellPages::runJoinProjectDialog(prjId, this) == 1) {
        const auto state = m_state;
        state->projectJoined(prjId);
    }
}

void HomeFrame::onReceiveMessage(const MessageContext& context)
{
    if (!context.message || !context.message->has_f_prj_list())
        return;
    qCCritical(lcHomePage) << "ProjectListView reviced data";
    // The entries become projects one at a time: an entry that names a
    // project again merges into what the one before it stored.
    const pb_prj_t_prj& list = context.message->f_prj_list();
    for (const pb_prj_t_info& entry : list.f_prjs()) {
        IProjectInfo* project = nullptr;
        if (list.f_update_type() == ProjectsAddedOrChanged) {
            project = pushedProject(entry);
            if (project)
                applyChangedProject(project);
        } else if (list.f_update_type() == ProjectsRemoved) {
            project = createProjectFromPb(entry);
            applyRemovedProject(project);
        }
        if (project)
            project->release();
    }
}

void HomeFrame::applyChangedProject(IProjectInfo* project)
{
    // Looked up for every project: the first one can switch the state.
    const auto state = m_state;
    state->addOrUpdateProject(project);
    if (!prjLocalStorager().update(project))
        qCDebug(lcHomePage) << "update to local project failed!";
}

void HomeFrame::applyRemovedProject(IProjectInfo* project)
{
    removeProject(project->projectId());
    prjLocalStorager().remove(project);
}
