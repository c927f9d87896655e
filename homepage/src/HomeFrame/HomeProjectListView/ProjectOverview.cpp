#include "HomeFrame/HomeProjectListView/ProjectOverview.h"

#include "ActivationKey.h"
#include "DataDefine.h"
#include "IProjectInfo.h"
#include "NeutralisedText.h"
#include "ShownNumbers.h"
#include "VQLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A row of the tile: its icon, then its text.
QHBoxLayout* iconRow(VQLabel* icon, VQLabel* text)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    row->addWidget(icon);
    row->addWidget(text);
    return row;
}

// Server texts are shown as they are, never as markup.
VQLabel* plainLabel(const QString& objectName, QWidget* parent)
{
    auto* label = new VQLabel(objectName, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void setStyledProperty(QWidget* widget, const char* name, const QString& value)
{
    widget->setProperty(name, value);
    widget->setStyle(widget->style());
}

} // namespace

ProjectOverview::ProjectOverview(IProjectInfo* project, QWidget* parent)
    : QLabel(parent)
{
    auto* main = new QVBoxLayout(this);
    main->setSpacing(0);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignTop);
    main->addWidget(new QLabel(this));
    setObjectName(QStringLiteral("ProjectOverview"));
    // Tab reaches the tile; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);

    m_typeIcon = new VQLabel(QStringLiteral("ProjectOverview_labelProjectTypeIcon"), this);
    m_typeText = plainLabel(QStringLiteral("ProjectOverview_labelProjectType"), this);
    main->addLayout(iconRow(m_typeIcon, m_typeText));
    m_addressIcon = new VQLabel(QStringLiteral("ProjectOverview_labelProjectAddressIcon"), this);
    m_addressText = plainLabel(QStringLiteral("ProjectOverview_labelProjectAddress"), this);
    main->addLayout(iconRow(m_addressIcon, m_addressText));
    m_memberIcon = new VQLabel(QStringLiteral("ProjectOverview_labelProjectNumIcon"), this);
    m_memberText = plainLabel(QStringLiteral("ProjectOverview_labelProjectNum"), this);
    main->addLayout(iconRow(m_memberIcon, m_memberText));

    update(project);
}

ProjectOverview::~ProjectOverview() = default;

void ProjectOverview::update(IProjectInfo* project)
{
    m_projectId = project->projectId();
    setName(neutralisedText(project->name()));
    m_typeText->setText(DataDefine::projectTypes().value(project->prjType()));
    // One fill, so a "%1" inside the province is never filled again.
    m_addressText->setText(
        QStringLiteral("%1 %2").arg(neutralisedText(project->province()), neutralisedText(project->city())));
    m_memberText->setText(countText(project->memberCount(), QStringLiteral("%1人")));
}

void ProjectOverview::setJoinState(int state)
{
    const QString value = state == 1 ? QStringLiteral("join") : QStringLiteral("not_join");
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_typeIcon),
                            static_cast<QWidget*>(m_addressIcon), static_cast<QWidget*>(m_memberIcon)})
        setStyledProperty(widget, "state", value);
}

// Qt gives a text label that takes the keyboard a text document of its own,
// made when the text is set, when the label is polished and when it takes
// the keyboard (some 13 KiB with its layout): a home page of a thousand tiles
// paid it a thousand times. The name is one plain line, which the label
// draws without one; so the tile takes no keyboard at the first two, and
// leaves QLabel's part out at the third.
template <class Step>
void ProjectOverview::withoutTextDocument(Step step)
{
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::NoFocus);
    step();
    setFocusPolicy(policy);
}

void ProjectOverview::setName(const QString& name)
{
    withoutTextDocument([this, &name] { setText(name); });
}

void ProjectOverview::focusInEvent(QFocusEvent* event)
{
    // The ring is the style sheet's.
    QFrame::focusInEvent(event);
}

bool ProjectOverview::event(QEvent* event)
{
    if (event->type() == QEvent::Polish) {
        bool handled = false;
        withoutTextDocument([this, event, &handled] { handled = QLabel::event(event); });
        return handled;
    }
    const bool released = event->type() == QEvent::MouseButtonRelease;
    const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    const bool activated = key && isActivationKey(key);
    // A held key clicks once.
    if (released || (activated && !key->isAutoRepeat())) {
        // A receiver may run a dialog whose event loop removes this tile; it
        // then must not be touched again.
        QPointer<ProjectOverview> alive(this);
        emit mouseClick(m_projectId);
        if (!alive)
            return true;
    }
    if (activated)
        return true;
    return QLabel::event(event);
}
