#pragma once

#include "VQDialog.h"

#include <QList>

class IProjectInfo;
class LineEditFrm;
class QVBoxLayout;

// A project's information, read-only. A member closes it with "Ok"; anyone
// else may ask to join the project from it ("Join"). The project stays the
// caller's and must live while the dialog runs.
class ProjectViewDlg : public VQDialog
{
    Q_OBJECT
public:
    ProjectViewDlg(IProjectInfo* project, bool isMember, QWidget* parent);

private slots:
    void onJoinProject();

private:
    void fill();
    LineEditFrm* addRow(QVBoxLayout* box, const QString& label, const QString& value);

    IProjectInfo* m_project;
    bool m_isMember;
    QVBoxLayout* m_fixedBox;
    QVBoxLayout* m_optionalBox;
    QList<LineEditFrm*> m_optionalRows;
};
