#pragma once

#include <QFrame>
#include <QString>

class CloudDocView;

// A window that shows the cloud file browser alone, for one project and user,
// without signing in: the browser lists the project's files and loads the
// user's transfer list.
class TestCloudDocView : public QFrame
{
    Q_OBJECT
public:
    static const char* const kDefaultProjectId;
    static const char* const kDefaultUserId;
    static const char* const kDefaultProjectName;

    // The default project and user.
    explicit TestCloudDocView(QWidget* parent);
    TestCloudDocView(const QString& projectId, const QString& userId, const QString& projectName, QWidget* parent);
    ~TestCloudDocView() override;

    CloudDocView* browser() const { return m_view; }

private:
    CloudDocView* m_view;
};
