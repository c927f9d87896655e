#pragma once

#include <QCoreApplication>

class QFrame;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class ServerTextLabel;
class VQButton;

// The fixed layout of the project overview: the information panel, the room
// for the milestone table and the member groups, and the exit button. The
// widgets carry the object names the style sheet knows them by.
struct ProjectOverviewForm
{
    Q_DECLARE_TR_FUNCTIONS(ProjectOverviewWdt)

public:
    void setupUi(QFrame* overview);
    void retranslateUi(QFrame* overview);

    QVBoxLayout* verticalLayout_3 = nullptr;
    QScrollArea* prj_overview = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QVBoxLayout* wdtVLayout = nullptr;
    QFrame* prjInfoFrame = nullptr;
    ServerTextLabel* nameLbl = nullptr;
    QLabel* typeLbl = nullptr;
    ServerTextLabel* locationLbl = nullptr;
    QLabel* areaLbl = nullptr;
    VQButton* moreBtn = nullptr;
    QLabel* memberLbl = nullptr;
    VQButton* mgrMemberBtn = nullptr;
    QFrame* memberFrame = nullptr;
    VQButton* exitPrjBtn = nullptr;
};
