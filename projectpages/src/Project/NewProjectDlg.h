#pragma once

#include "VQDialog.h"

#include <QDate>
#include <QList>

class ComboBoxFrm;
class IProjectInfo;
class LineEditFrm;
class QFrame;
class VQButton;

// Creates a project (create mode), or edits the information of a project its
// creator opened (edit mode). The name, type and location are asked first;
// the area, duration and the units sit in a section that the switch button
// shows and hides. In create mode the name field suggests existing projects,
// and a project of the same name on the server is asked about first.
//
// Accepted only after the project was stored, or in edit mode when nothing
// changed.
class NewProjectDlg : public VQDialog
{
    Q_OBJECT
public:
    NewProjectDlg(bool isNew, QWidget* parent);
    ~NewProjectDlg() override;

    // Edit mode: the project (the caller's) whose information the form shows
    // and changes.
    void setProject(IProjectInfo* project);
    // Create mode, after acceptance: the stored project, valid until the
    // dialog goes.
    IProjectInfo* newProject() const { return m_newProject; }
    // Edit mode, after acceptance: the name, type, location or area changed.
    bool basicInfoChanged() const { return m_basicInfoChanged; }

private slots:
    void onAddSubcontractorUnit();
    void onEditLocation();
    void onEditDuration();
    void onCreateProject();
    void onOptionInfo();
    void onCloseDlg();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool hasInput() const;
    // Edit mode: sets m_basicInfoChanged; true when anything changed.
    bool checkChanges();
    // The chosen type's number; 0 with none chosen.
    int selectedType() const;
    // The first check of the name that fails, as the warning to show; empty
    // when the name may be used.
    QString nameProblem(const QString& name) const;
    bool sameNameExists(const QString& name) const;
    bool confirmSameName(const QString& name);
    void writeTo(IProjectInfo& project) const;
    QString firstSubcontractor() const;
    void setLocationText();
    void setDurationText();
    void releaseNewProject();
    void warn(const QString& text);

    bool m_isNew;
    IProjectInfo* m_project = nullptr;
    IProjectInfo* m_newProject = nullptr;
    bool m_basicInfoChanged = false;
    QString m_province;
    QString m_city;
    QString m_address;
    QDate m_begin;
    QDate m_end;

    LineEditFrm* m_name;
    ComboBoxFrm* m_type;
    LineEditFrm* m_location;
    VQButton* m_switch;
    QFrame* m_optionFrame;
    LineEditFrm* m_area;
    LineEditFrm* m_duration;
    LineEditFrm* m_building;
    LineEditFrm* m_construction;
    LineEditFrm* m_supervision;
    QList<LineEditFrm*> m_subcontractors;
    VQButton* m_complete;
};
