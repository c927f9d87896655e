#pragma once

#include <QString>

#include <map>
#include <memory>

class QSettingsWrapper;

// The task page's filters per project, in "<program folder>/UserData/<user>/
// taskUiConfig": one group per project id with "onlyLookMine" and "status"
// (the status box's row). A user id that is not a single folder name leaves
// the store detached: it reads the defaults and writes nothing.
class TaskUiConfig
{
public:
    struct Filters
    {
        bool onlyLookMine = false;
        int status = 0;
    };

    explicit TaskUiConfig(const QString& userId);
    ~TaskUiConfig();

    TaskUiConfig(const TaskUiConfig&) = delete;
    TaskUiConfig& operator=(const TaskUiConfig&) = delete;

    // What the file holds for the project; the defaults when it holds nothing.
    Filters get(const QString& projectId) const;
    // Keeps the project's filters for this run; when they differ from what
    // the store held, writes every project set during this run.
    void set(const QString& projectId, bool onlyLookMine, int status);
    // Writes every project set during this run when a change is not written
    // yet (a write that failed); otherwise nothing.
    void save();

private:
    std::unique_ptr<QSettingsWrapper> m_settings; // null when detached
    std::map<QString, Filters> m_projects;
    bool m_unsaved = false;
};
