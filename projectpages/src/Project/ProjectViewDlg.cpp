/*
 * A read-only dialog listing a project's details in two stacked groups: a fixed group (name, type,
 * location) always filled when a project is given, and an optional group holding only the rows
 * whose values exist. Its one button either closes the dialog or, for a non-member, runs a join
 * request first. Each row is a read-only LineEditFrm built by addRow; fill() runs once, from the
 * constructor.
 */
#include "Project/ProjectViewDlg.h"

#include "DataDefine.h"
#include "IProjectInfo.h"
#include "KXFrame.h"
#include "KXScrollArea.h"
#include "LineEditFrm.h"
#include "Project/JoinProjectDlg.h"
#include "Project/ProjectFormWidth.h"
#include "Project/ServerText.h"
#include "ShownNumbers.h"
#include "VQButton.h"

#include <QDate>
#include <QLineEdit>
#include <QVBoxLayout>

ProjectViewDlg::ProjectViewDlg(IProjectInfo* project, bool isMember, QWidget* parent)
    : VQDialog(parent)
    , m_project(project)
    , m_isMember(isMember)
    , m_fixedBox(new QVBoxLayout)
    , m_optionalBox(new QVBoxLayout)
{
    auto* scroll = new KXScrollArea(this);
    auto* frame = new KXFrame(QStringLiteral("no_border"), scroll);
    auto* frameBox = new QVBoxLayout(frame);
    frameBox->setContentsMargins(10, 10, 10, 10);
    frameBox->setSpacing(20);
    // Both boxes share the same inner spacing of 10 and sit inside frameBox, whose spacing of 20
    // separates the fixed group from the optional one.
    for (QVBoxLayout* box : {m_fixedBox, m_optionalBox}) {
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(10);
        frameBox->addLayout(box);
    }
    scroll->setWidget(frame);

    auto* button = new VQButton(VQButton::DialogBlue, this);
    button->setText(m_isMember ? tr("Ok") : tr("Join"));
    connect(button, &QPushButton::clicked, this, &ProjectViewDlg::onJoinProject);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(20, 20, 20, 20);
    content->setSpacing(20);
    content->addWidget(scroll);
    content->addWidget(button);
    addSubLayout(content);

    setTitleTxt(tr("Project Informantion"));
    setMinimumWidth(kProjectFormWidth);
    fill();
    adjustSize();
}

void ProjectViewDlg::onJoinProject()
{
    // A member's "Ok", or a dialog without a project, simply closes. A non-member's "Join" closes
    // this dialog only when the join dialog is accepted; cancelling it leaves this one open.
    if (m_isMember || !m_project) {
        accept();
        return;
    }
    JoinProjectDlg join(m_project->projectId(), this);
    if (join.exec() == QDialog::Accepted)
        accept();
}

LineEditFrm* ProjectViewDlg::addRow(QVBoxLayout* box, const QString& label, const QString& value)
{
    auto* row = new LineEditFrm(label, this);
    // A row shows the whole value; the row's own limit would cut it.
    row->setMaxLength(32767);
    row->setText(value);
    row->setAlignment(Qt::AlignRight);
    row->setReadOnly(true);
    row->lineEditor()->setCursorPosition(0); // a value too long to show whole shows its start
    box->addWidget(row);
    return row;
}

void ProjectViewDlg::fill()
{
    // Without a project the dialog shows no rows, only the button.
    if (!m_project)
        return;
    IProjectInfo& project = *m_project;
    DataDefine::projectTypes();
    addRow(m_fixedBox, tr("Project Name"), plainServerText(project.name()));
    addRow(m_fixedBox, tr("Project Type"), DataDefine::projectTypeName(project.prjType()));
    // Province, city and address are joined by single spaces; only the address goes through
    // plainServerText to drop the search highlight.
    addRow(m_fixedBox, tr("Location"),
           QStringLiteral("%1 %2 %3").arg(project.province(), project.city(), plainServerText(project.address())));

    // Optional rows are also kept in m_optionalRows, so the row just added can be reached through
    // last().
    const auto optional = [this](const QString& label, const QString& value) {
        m_optionalRows.append(addRow(m_optionalBox, label, value));
    };
    const QString area = floorAreaNumber(project.floorArea());
    // The area row needs both a non-empty formatted number and an area above zero; a zero or
    // negative area shows no row.
    if (!area.isEmpty() && project.floorArea() > 0)
        optional(tr("Construction Area"), area + tr(" Ten thousands of square meters"));
    const QDate begin = project.prjBegin().toDate();
    const QDate end = project.prjEnd().toDate();
    // The duration shows only when both dates are valid, as "yyyy-MM-dd to yyyy-MM-dd"; one
    // missing date hides the whole row.
    if (begin.isValid() && end.isValid()) {
        optional(tr("Project Duration"), tr("%1 to %2").arg(begin.toString(QStringLiteral("yyyy-MM-dd")),
                                                           end.toString(QStringLiteral("yyyy-MM-dd"))));
        m_optionalRows.last()->setMaxLength(30);
    }
    const struct {
        QString label;
        QString value;
    } units[] = {
        {tr("Building Unit"), project.jianzhuDanwei()},
        {tr("Construction Unit"), project.shigongDanwei()},
        {tr("Supervision Unit"), project.jianliDanwei()},
        {tr("Subcontractor Unit"), project.fenbaoDanwei()},
    };
    // Unit rows keep the table's order and skip empty values, so a project with only a supervision
    // unit shows that single row.
    for (const auto& unit : units)
        if (!unit.value.isEmpty())
            optional(unit.label, unit.value);
}
