/*
 * Creates a project, or edits one passed to setProject, through a form with required rows,
 * optional rows behind a switch, and Complete. Location and duration are read-only rows that open
 * LocationDlg and ProjectDurationDlg when focused, keeping their values in the m_province, m_city,
 * m_address, m_begin and m_end fields. onCreateProject validates, then either fills a fresh object
 * from createNewProject and asks createProject, or snapshots the edited project, writes it and
 * asks update, restoring it on failure. m_newProject is held until releaseNewProject, which runs
 * on each failure, each new try and destruction.
 */
#include "Project/NewProjectDlg.h"

#include "ComboBoxFrm.h"
#include "DataDefine.h"
#include "DlgTitleBar.h"
#include "DynamicComboxItemValueWidget.h"
#include "IPrjDataStorager.h"
#include "IProjectInfo.h"
#include "KXScrollArea.h"
#include "LineEditFrm.h"
#include "LocalEventReport.h"
#include "OMessageBox.h"
#include "LocationDlg.h"
#include "Project/ProjectDurationDlg.h"
#include "Project/ProjectFormWidth.h"
#include "Project/RecommendLineEdit.h"
#include "Project/ServerText.h"
#include "ProjectStoragers.h"
#include "Session/UserSession.h"
#include "SharedIcon.h"
#include "ShownNumbers.h"
#include "VQButton.h"
#include "VQLabel.h"
#include "WarningMsgBox.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// The same limit applies to the plain name row and to the suggesting editor that replaces it for a
// new project.
constexpr int kNameLength = 16;

QString dayText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

bool onlySpaces(const QString& text)
{
    // Only the space character counts; a tab or other whitespace makes the name acceptable.
    for (const QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// Owns an object handed out by a data library until it is released.
struct ReleaseData
{
    void operator()(IDVNData* data) const
    {
        if (data)
            data->release();
    }
};

} // namespace

NewProjectDlg::NewProjectDlg(bool isNew, QWidget* parent)
    : VQDialog(parent)
    , m_isNew(isNew)
{
    auto* scroll = new KXScrollArea(this);
    // Tab goes from row to row (each scrolls into view); the area itself is
    // no stop of its own.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* scrollFrame = new QFrame(scroll);
    scrollFrame->setObjectName(QStringLiteral("NewProjectDlg_scrollFrame"));
    auto* scrollBox = new QVBoxLayout(scrollFrame);
    scrollBox->setContentsMargins(0, 0, 10, 0);
    scrollBox->setSpacing(10);

    m_name = new LineEditFrm(tr("Project Name"), scrollFrame);
    m_name->setMaxLength(kNameLength);
    m_type = new ComboBoxFrm(tr("Project Type"), scrollFrame);
    const QMap<int, QString>& types = DataDefine::projectTypes();
    for (auto type = types.cbegin(); type != types.cend(); ++type)
        m_type->combobox()->add(type.value(), type.key());
    // No type is chosen at first; selectedType() then gives 0.
    m_type->combobox()->setCurrentIndex(-1);
    m_location = new LineEditFrm(tr("Location"), scrollFrame);
    // Read-only with strong focus: reaching the row by Tab or click emits focusIn, which opens the
    // picker.
    m_location->setReadOnly(true);
    m_location->setEditCursor(Qt::PointingHandCursor);
    m_location->setHasStrongFocus(true);
    connect(m_location, &LineEditFrm::focusIn, this, &NewProjectDlg::onEditLocation);
    auto* required = new QVBoxLayout;
    required->setContentsMargins(0, 0, 0, 0);
    required->setSpacing(10);
    required->addWidget(m_name);
    required->addWidget(m_type);
    required->addWidget(m_location);

    m_switch = new VQButton(QStringLiteral("VQButton_switchBtn"), scrollFrame);
    m_switch->setText(tr("Optional Information"));
    // True means the optional section is open; the first onOptionInfo call below reads it and
    // closes the section.
    m_switch->setProperty("option", true);
    m_switch->setIcon(sharedIcon(QStringLiteral(":/png/Resources/images/down.png")));
    m_switch->setLayoutDirection(Qt::RightToLeft);
    connect(m_switch, &QPushButton::clicked, this, &NewProjectDlg::onOptionInfo);
    auto* switchRow = new QHBoxLayout;
    switchRow->addStretch();
    switchRow->addWidget(m_switch);
    switchRow->addStretch();

    m_optionFrame = new QFrame(scrollFrame);
    m_optionFrame->setObjectName(QStringLiteral("NewProjectDlg_optFrame"));
    auto* optionBox = new QVBoxLayout(m_optionFrame);
    optionBox->setContentsMargins(0, 0, 0, 0);
    optionBox->setSpacing(10);
    m_area = new LineEditFrm(tr("Construction Area"), m_optionFrame);
    // Up to five digits with an optional point and up to two decimals, or an empty field or a
    // single tab: "12345.67" passes, "123456" is refused.
    m_area->setValidator(new QRegExpValidator(
        QRegExp(QStringLiteral("^([0-9]{0,5})(?:\\.\\d{0,2})?$|(^\\t?$)"), Qt::CaseSensitive, QRegExp::RegExp),
        m_area));
    auto* unit = new VQLabel(QStringLiteral("NewProjectDlg_areaLbl"), m_area);
    unit->setText(tr(" Ten thousands of square meters"));
    unit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_area->addAttachWdt(unit);
    m_duration = new LineEditFrm(tr("Project Duration"), m_optionFrame);
    m_duration->setReadOnly(true);
    m_duration->setEditCursor(Qt::PointingHandCursor);
    m_duration->setHasStrongFocus(true);
    m_duration->setMaxLength(30);
    connect(m_duration, &LineEditFrm::focusIn, this, &NewProjectDlg::onEditDuration);
    m_building = new LineEditFrm(tr("Building Unit"), m_optionFrame);
    m_construction = new LineEditFrm(tr("Construction Unit"), m_optionFrame);
    m_supervision = new LineEditFrm(tr("Supervision Unit"), m_optionFrame);
    for (LineEditFrm* row : {m_area, m_duration, m_building, m_construction, m_supervision})
        optionBox->addWidget(row);

    scrollBox->addLayout(required);
    scrollBox->addLayout(switchRow);
    scrollBox->addWidget(m_optionFrame);
    scroll->setWidget(scrollFrame);

    m_complete = new VQButton(VQButton::DialogBlue, this);
    m_complete->setText(tr("Complete"));
    connect(m_complete, &QPushButton::clicked, this, &NewProjectDlg::onCreateProject);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(30, 20, 20, 20);
    content->setSpacing(20);
    content->addWidget(scroll);
    content->addWidget(m_complete);
    addSubLayout(content);

    // One subcontractor row always exists from here on; first() is used on it throughout.
    onAddSubcontractorUnit();
    setTitleTxt(tr("New Project"));
    setMinimumWidth(kProjectFormWidth);
    onOptionInfo();
    adjustSize();

    // A new project only: closing asks before input is thrown away, and the name row gets the
    // suggesting editor.
    if (m_isNew) {
        disconnect(titlebar(), &DlgTitleBar::closeSignal, this, &QDialog::reject);
        connect(titlebar(), &DlgTitleBar::closeSignal, this, &NewProjectDlg::onCloseDlg);
        auto* suggesting = new RecommendLineEdit(this);
        suggesting->setMaxLength(kNameLength);
        suggesting->setPopupParent(this);
        m_name->resetLineEdit(suggesting);
    }
    // The rows hand their focus to their editors; the hidden optional rows
    // are passed over while the section is closed.
    QWidget* const order[] = {m_name,     m_type,     m_location,     m_switch,      m_area,
                              m_duration, m_building, m_construction, m_supervision, m_subcontractors.first(),
                              m_complete};
    // Chains each widget to the next: name to type, type to location, and so on to Complete.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

NewProjectDlg::~NewProjectDlg()
{
    releaseNewProject();
}

void NewProjectDlg::setProject(IProjectInfo* project)
{
    m_project = project;
    // A null project leaves the form as it is, and the dialog creates rather than edits.
    if (!project)
        return;
    m_name->setText(project->name());
    // findData gives -1 for an unknown type, which clears the choice.
    m_type->combobox()->setCurrentIndex(m_type->combobox()->findData(project->prjType()));
    m_province = project->province();
    m_city = project->city();
    m_address = project->address();
    setLocationText();
    m_area->setText(floorAreaNumber(project->floorArea()));
    m_begin = project->prjBegin().toDate();
    m_end = project->prjEnd().toDate();
    // The duration is shown only for two valid dates with the start first.
    if (m_begin.isValid() && m_end.isValid() && m_begin < m_end)
        setDurationText();
    m_building->setText(project->jianzhuDanwei());
    m_construction->setText(project->shigongDanwei());
    m_supervision->setText(project->jianliDanwei());
    m_subcontractors.first()->setText(project->fenbaoDanwei());
}

void NewProjectDlg::onAddSubcontractorUnit()
{
    auto* row = new LineEditFrm(tr("Subcontractor Unit"), m_optionFrame);
    m_optionFrame->layout()->addWidget(row);
    m_subcontractors.append(row);
    setTitleTxt(tr("New Project"));
}

void NewProjectDlg::onEditLocation()
{
    LocationDlg location(this);
    location.setLocation(m_province, m_city, m_address);
    // Cancelling keeps the earlier location.
    if (location.exec() != QDialog::Accepted)
        return;
    location.getLocation(m_province, m_city, m_address);
    setLocationText();
}

void NewProjectDlg::onEditDuration()
{
    ProjectDurationDlg duration(this);
    duration.setDuration(m_begin, m_end);
    if (duration.exec() != QDialog::Accepted)
        return;
    duration.getDuration(m_begin, m_end);
    setDurationText();
}

void NewProjectDlg::setLocationText()
{
    // With province "A", city "B" and no address the row reads "A B " with a trailing space.
    m_location->setText(QStringLiteral("%1 %2 %3").arg(m_province, m_city, m_address));
    m_location->lineEditor()->setCursorPosition(0); // a location too long to show whole shows its start
}

void NewProjectDlg::setDurationText()
{
    m_duration->setText(tr("%1 to %2").arg(dayText(m_begin), dayText(m_end)));
}

void NewProjectDlg::onOptionInfo()
{
    // Reads the current state and flips it: an open section closes at height 380 with the down
    // arrow, a closed one opens at 520 with the up arrow.
    const bool closing = m_switch->property("option").toBool();
    m_switch->setIcon(sharedIcon(closing ? QStringLiteral(":/png/Resources/images/down.png")
                                    : QStringLiteral(":/png/Resources/images/up.png")));
    m_optionFrame->setVisible(!closing);
    m_switch->setProperty("option", !closing);
    resize(width(), closing ? 380 : 520);
}

bool NewProjectDlg::hasInput() const
{
    // Type and duration are not counted; of the subcontractor rows only the first is.
    for (const QString& text : {m_name->text(), m_province, m_city, m_address, m_area->text(), m_building->text(),
                                m_construction->text(), m_supervision->text(), m_subcontractors.first()->text()})
        if (!text.isEmpty())
            return true;
    return false;
}

void NewProjectDlg::onCloseDlg()
{
    if (hasInput()) {
        OMessageBox question(tr("End Create"), tr("Are you sure to quit create new Project"), this);
        if (question.exec() != 1)
            return;
    }
    reject();
}

bool NewProjectDlg::checkChanges()
{
    // Only reached when editing, with m_project set.
    const IProjectInfo& project = *m_project;
    const QString area = m_area->text();
    // Floor areas are compared within 0.0001; an empty area field counts as unchanged. The
    // basic-info flag is kept as a side result.
    m_basicInfoChanged = m_name->text() != project.name() || selectedType() != project.prjType()
                         || m_province != project.province() || m_city != project.city()
                         || m_address != project.address()
                         || (!area.isEmpty() && std::fabs(area.toFloat() - project.floorArea()) > 0.0001f);
    return m_basicInfoChanged || project.prjBegin().toDate() != m_begin || project.prjEnd().toDate() != m_end
           || m_building->text() != project.jianzhuDanwei() || m_construction->text() != project.shigongDanwei()
           || m_supervision->text() != project.jianliDanwei()
           || m_subcontractors.first()->text() != project.fenbaoDanwei();
}

int NewProjectDlg::selectedType() const
{
    const int index = m_type->currentIndex();
    // No choice gives 0, the same value as a new dialog's.
    return index < 0 ? 0 : m_type->itemData(index).toInt();
}

QString NewProjectDlg::nameProblem(const QString& name) const
{
    if (name.isEmpty())
        return tr("project name cann't be empty");
    // Checked before the spaces test, so a single space gets the length message.
    if (name.size() < 2)
        return QStringLiteral("项目名称长度不能小于2位");
    if (onlySpaces(name))
        return tr("project name all char is space");
    return QString();
}

bool NewProjectDlg::sameNameExists(const QString& name) const
{
    QList<IProjectInfo*> found;
    bool exists = false;
    // Every project found is released afterwards, whether or not a match was seen and whether or
    // not the search succeeded.
    if (prjDataStorager().searchProjects(name, found)) {
        for (IProjectInfo* project : qAsConst(found))
            // The search marks the matched part up (a font tag, bold...):
            // compare the words, not the markup.
            if (richServerTextWords(project->name()) == name) {
                exists = true;
                break;
            }
    }
    for (IProjectInfo* project : qAsConst(found))
        project->release();
    return exists;
}

bool NewProjectDlg::confirmSameName(const QString& name)
{
    if (!sameNameExists(name))
        return true;
    // 1 means the user chose to go on.
    return OMessageBox::promptMsgBox(
               tr("Confirm"), tr("There is same project name %1\n are you sure continue to create this project").arg(name),
               this)
           == 1;
}

QString NewProjectDlg::firstSubcontractor() const
{
    // The first subcontractor row that is not empty; only one unit is saved.
    for (const LineEditFrm* row : m_subcontractors)
        if (!row->text().isEmpty())
            return row->text();
    return QString();
}

void NewProjectDlg::writeTo(IProjectInfo& project) const
{
    project.setName(m_name->text());
    project.setPrjType(selectedType());
    project.setProvince(m_province);
    project.setCity(m_city);
    project.setAddress(m_address);
    // An empty area leaves the project's value as it was.
    if (!m_area->text().isEmpty())
        project.setFloorArea(m_area->text().toFloat());
    // Dates are written only as a valid range; otherwise the project keeps its own.
    if (m_begin.isValid() && m_end.isValid() && m_begin < m_end) {
        project.setPrjBegin(PackedDate::fromDate(m_begin));
        project.setPrjEnd(PackedDate::fromDate(m_end));
    }
    // Each unit's setter paired with its text; empty texts are skipped, so a cleared unit row
    // keeps the project's old value.
    const struct {
        void (IProjectInfo::*set)(const QString&);
        QString text;
    } units[] = {
        {&IProjectInfo::setJianzhuDanwei, m_building->text()},
        {&IProjectInfo::setShigongDanwei, m_construction->text()},
        {&IProjectInfo::setJianliDanwei, m_supervision->text()},
        {&IProjectInfo::setFenbaoDanwei, firstSubcontractor()},
    };
    for (const auto& unit : units)
        if (!unit.text.isEmpty())
            (project.*unit.set)(unit.text);
}

void NewProjectDlg::onCreateProject()
{
    // A dialog for a new project always creates, even if setProject gave it one.
    const bool editing = !m_isNew && m_project;
    // Holds what restore() returns, which copyFrom puts back if update fails; it is released on
    // every return.
    std::unique_ptr<IDVNData, ReleaseData> kept;
    if (editing) {
        // Nothing changed: the dialog closes without a backend call.
        if (!checkChanges()) {
            accept();
            return;
        }
        kept.reset(m_project->restore());
        m_project->snapshot();
    } else {
        // Each try starts from a fresh object; the previous try's one is released first.
        releaseNewProject();
        m_newProject = createNewProject(UserSession::instance().userId());
    }

    const QString name = m_name->text();
    const QString problem = nameProblem(name);
    if (!problem.isEmpty()) {
        warn(problem);
        return;
    }
    // An edit that keeps the name skips the duplicate search.
    if (!(editing && name == m_project->name()) && !confirmSameName(name)) {
        releaseNewProject();
        return;
    }
    // The address may be empty; province and city may not.
    if (m_province.isEmpty() || m_city.isEmpty()) {
        warn(tr("province and city cann't be empty"));
        return;
    }

    if (editing) {
        writeTo(*m_project);
        if (!prjDataStorager().update(m_project)) {
            // The edited project gets its earlier values back and the dialog stays open.
            m_project->copyFrom(kept.get());
            warn(tr("failed to update project."));
            return;
        }
        accept();
        return;
    }
    writeTo(*m_newProject);
    // Completed again after an unanswered try, the backend is asked first
    // whether it made the project then: it is never made twice.
    switch (prjDataStorager().createProject(m_newProject)) {
    case Creation::Made:
        break;
    case Creation::Refused:
        warn(tr("failed to save project."));
        return;
    case Creation::Unknown:
        warn(tr("no answer yet whether the project was saved, please try again later."));
        return;
    }
    // Reported only when the backend made the project.
    LocalEventReport::report(QStringLiteral("CreateProjectClick_PC"), QStringLiteral("HomePage"));
    accept();
}

void NewProjectDlg::warn(const QString& text)
{
    // Each warning also drops the object of the current try, so a failed try holds none.
    releaseNewProject();
    WarningMsgBox::prompt(text, this, 2000);
}

void NewProjectDlg::releaseNewProject()
{
    if (m_newProject)
        m_newProject->release();
    m_newProject = nullptr;
}

void NewProjectDlg::mousePressEvent(QMouseEvent* event)
{
    VQDialog::mousePressEvent(event);
    // Moves focus off the rows, so focusing the location or duration row again emits focusIn and
    // reopens its picker.
    setFocus();
}
