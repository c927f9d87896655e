#pragma once

#include <QLabel>
#include <QString>

class IProjectInfo;
class VQLabel;

// One tile of the home page's project list: the project's name, type, place
// and member count. It copies what it shows and keeps no project object. A
// release of a mouse button anywhere on it reports the project's id, and so
// do Space, Return and Enter while it has the keyboard (Tab reaches it).
class ProjectOverview : public QLabel
{
    Q_OBJECT
public:
    ProjectOverview(IProjectInfo* project, QWidget* parent);
    ~ProjectOverview() override;

    // Takes the project's id and texts again; the tile keeps its place.
    void update(IProjectInfo* project);
    using QLabel::update;

    // 0: a recommended project the user has not joined; 1: joined. Written as
    // the property "state" on the tile and its icons for the style sheet.
    void setJoinState(int state);

    QString projectId() const { return m_projectId; }

signals:
    void mouseClick(QString prjId);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Runs step with the tile taking no keyboard: Qt then makes no text
    // document for its name.
    template <class Step>
    void withoutTextDocument(Step step);
    void setName(const QString& name);

    QString m_projectId;
    VQLabel* m_typeText = nullptr;
    VQLabel* m_addressText = nullptr;
    VQLabel* m_memberText = nullptr;
    VQLabel* m_typeIcon = nullptr;
    VQLabel* m_addressIcon = nullptr;
    VQLabel* m_memberIcon = nullptr;
};
