#pragma once

#include "PrjMainFrame.h"

#include <memory>

class IProjectInfo;
class PrjContent;
class PrjFrameTitlebar;

// The project page the main window shows while a project is open: the bar
// with the back button and the project's name over the project's tabs. One
// page serves every project the user enters; it holds the open project.
class PrjMainFrameImpl : public PrjMainFrame
{
    Q_OBJECT
public:
    explicit PrjMainFrameImpl(QWidget* parent);
    ~PrjMainFrameImpl() override;

    bool enterProject(const QString& prjId) override;
    void saveConfig() override;
    void showPrjOverview() override;

    PrjFrameTitlebar* titleBar() const { return m_titleBar; }
    PrjContent* content() const { return m_content; }
    // The open project; null before the first project was entered.
    IProjectInfo* project() const { return m_project.get(); }

public slots:
    void onPrjInfoChanged(IProjectInfo* info);
    void onBackToHome();

private:
    PrjFrameTitlebar* m_titleBar;
    PrjContent* m_content;
    std::shared_ptr<IProjectInfo> m_project;
};
