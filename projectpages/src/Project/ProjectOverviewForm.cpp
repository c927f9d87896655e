/*
 * Builds the overview's widget tree by hand: a scroll area that holds the information panel and
 * the member section, with a centred exit button below it. setupUi creates every widget under the
 * given frame, keeps pointers to them in the struct's fields and ends by calling retranslateUi for
 * the placeholder texts. The owner then fills the labels, inserts the milestone table and installs
 * the member frame's layout. The helpers at the top give each data label plain-text format and
 * give each action button a common minimum size.
 */
#include "Project/ProjectOverviewForm.h"

#include "ServerTextLabel.h"
#include "VQButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// This separates the values in the panel's second row. The object name lets the style sheet reach
// the line.
QFrame* verticalLine(const QString& name, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Project data from the server is shown as it stands, never read as markup.
QLabel* dataLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The same on one line, cut to the room the panel has.
ServerTextLabel* lineLabel(const QString& name, QWidget* parent)
{
    return new ServerTextLabel(ServerTextLabel::OneLine, name, parent);
}

// Each action button gets the same 99 by 33 pixel minimum, so short captions do not make smaller
// buttons.
VQButton* actionButton(const QString& name, QWidget* parent)
{
    auto* button = new VQButton(name, parent);
    button->setMinimumSize(99, 33);
    return button;
}

} // namespace

void ProjectOverviewForm::setupUi(QFrame* overview)
{
    overview->setObjectName(QStringLiteral("ProjectOverviewWdt"));
    // This size only applies until a parent layout sizes the frame.
    overview->resize(645, 588);
    overview->setAutoFillBackground(true);

    verticalLayout_3 = new QVBoxLayout(overview);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    verticalLayout_3->setSpacing(15);
    verticalLayout_3->setContentsMargins(20, 20, 10, 20);

    prj_overview = new QScrollArea(overview);
    prj_overview->setObjectName(QStringLiteral("prj_overview"));
    prj_overview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    prj_overview->setFrameShape(QFrame::NoFrame);
    // With horizontal scrolling off and the content widget-resizable, the content always takes the
    // viewport's width and only grows downwards. Long texts must therefore be cut by their labels,
    // not scrolled.
    prj_overview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // This lets the scroll area's size hint follow its content, so the page asks for the room its
    // panels need.
    prj_overview->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    prj_overview->setWidgetResizable(true);

    // The content is created without a parent. setWidget later places it in the scroll area. The
    // geometry given here is replaced once the scroll area resizes it.
    scrollAreaWidgetContents = new QWidget;
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 615, 267);
    // Vertically the content never shrinks below its hint, so when the viewport is shorter the
    // area scrolls instead of squeezing the panels.
    scrollAreaWidgetContents->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    wdtVLayout = new QVBoxLayout(scrollAreaWidgetContents);
    wdtVLayout->setObjectName(QStringLiteral("wdtVLayout"));
    wdtVLayout->setSpacing(15);
    wdtVLayout->setContentsMargins(0, 0, 10, 0);

    // The information panel: name over type | location | area, "More" at the right.
    prjInfoFrame = new QFrame(scrollAreaWidgetContents);
    prjInfoFrame->setObjectName(QStringLiteral("prjInfoFrame"));
    prjInfoFrame->setFrameShape(QFrame::StyledPanel);
    prjInfoFrame->setFrameShadow(QFrame::Raised);
    // The spacing is 0, so the right margin of 15 is the only gap between the More button and the
    // panel's edge.
    auto* horizontalLayout_2 = new QHBoxLayout(prjInfoFrame);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(0);
    horizontalLayout_2->setContentsMargins(0, 0, 15, 0);
    auto* prjInfo_vLayout = new QVBoxLayout;
    prjInfo_vLayout->setObjectName(QStringLiteral("prjInfo_vLayout"));
    prjInfo_vLayout->setSpacing(15);
    prjInfo_vLayout->setContentsMargins(15, 20, 15, 20);
    nameLbl = lineLabel(QStringLiteral("nameLbl"), prjInfoFrame);
    prjInfo_vLayout->addWidget(nameLbl);
    auto* simpleInfo_hLayout = new QHBoxLayout;
    simpleInfo_hLayout->setObjectName(QStringLiteral("simpleInfo_hLayout"));
    simpleInfo_hLayout->setSpacing(6);
    typeLbl = dataLabel(QStringLiteral("typeLbl"), prjInfoFrame);
    locationLbl = lineLabel(QStringLiteral("locationLbl"), prjInfoFrame);
    areaLbl = dataLabel(QStringLiteral("areaLbl"), prjInfoFrame);
    simpleInfo_hLayout->addWidget(typeLbl);
    simpleInfo_hLayout->addWidget(verticalLine(QStringLiteral("firLine"), prjInfoFrame));
    simpleInfo_hLayout->addWidget(locationLbl);
    simpleInfo_hLayout->addWidget(verticalLine(QStringLiteral("secLine"), prjInfoFrame));
    simpleInfo_hLayout->addWidget(areaLbl);
    prjInfo_vLayout->addLayout(simpleInfo_hLayout);
    horizontalLayout_2->addLayout(prjInfo_vLayout);
    // The expanding spacer pushes More to the right edge, whatever the length of the labels to its
    // left.
    horizontalLayout_2->addItem(new QSpacerItem(210, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    moreBtn = actionButton(QStringLiteral("moreBtn"), prjInfoFrame);
    horizontalLayout_2->addWidget(moreBtn);
    wdtVLayout->addWidget(prjInfoFrame);

    // The member header over the frame that holds the job groups.
    auto* verticalLayout = new QVBoxLayout;
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(15);
    auto* horizontalLayout_3 = new QHBoxLayout;
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(0, 0, 15, 0);
    // The member count text replaces this label's placeholder later.
    memberLbl = dataLabel(QStringLiteral("memberLbl"), scrollAreaWidgetContents);
    horizontalLayout_3->addWidget(memberLbl);
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    mgrMemberBtn = actionButton(QStringLiteral("mgrMemberBtn"), scrollAreaWidgetContents);
    horizontalLayout_3->addWidget(mgrMemberBtn);
    verticalLayout->addLayout(horizontalLayout_3);
    memberFrame = new QFrame(scrollAreaWidgetContents);
    memberFrame->setObjectName(QStringLiteral("memberFrame"));
    // The frame starts empty. The owner installs the layout holding the job groups, and
    // MinimumExpanding lets the frame grow with the groups.
    memberFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    memberFrame->setFrameShape(QFrame::StyledPanel);
    memberFrame->setFrameShadow(QFrame::Raised);
    verticalLayout->addWidget(memberFrame);
    wdtVLayout->addLayout(verticalLayout);
    // The spacer at the bottom takes any spare height, so short content stays at the top instead
    // of stretching the panels.
    wdtVLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // The content's layout is complete before it is handed to the scroll area, so its children are
    // shown and sized from the start.
    prj_overview->setWidget(scrollAreaWidgetContents);
    verticalLayout_3->addWidget(prj_overview);

    // Two equal expanding spacers keep the exit button centred below the scroll area.
    auto* horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    exitPrjBtn = actionButton(QStringLiteral("exitPrjBtn"), overview);
    horizontalLayout->addWidget(exitPrjBtn);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_3->addLayout(horizontalLayout);

    // The texts set here are placeholders; the owner overwrites the name, type, location, area and
    // member labels with project data.
    retranslateUi(overview);
}

// Touches only texts. The name and location go through setServerText, the same path their project
// values take later, so placeholder and data are shown in the same way.
void ProjectOverviewForm::retranslateUi(QFrame* overview)
{
    overview->setWindowTitle(tr("ProjectOverviewWdt"));
    nameLbl->setServerText(tr("Name"));
    typeLbl->setText(tr("Type"));
    locationLbl->setServerText(tr("Location"));
    areaLbl->setText(tr("Area"));
    moreBtn->setText(tr("More"));
    memberLbl->setText(tr("Member"));
    mgrMemberBtn->setText(tr("Manager Member"));
    exitPrjBtn->setText(tr("Exit Project"));
}
