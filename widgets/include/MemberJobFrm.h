#pragma once

#include "KXUIUtilityGlobal.h"

#include <QFrame>
#include <QHash>
#include <QStringList>

class KXFrame;
class QHBoxLayout;
class QVBoxLayout;
class ServerTextLabel;
class VQButton;
class VQLabel;

// The members of one job as one line of names under a title row with an "Add"
// button, and an empty-state text while the job has nobody. Members are known
// by user id. The line lists as many of the first kShownNames names as
// kShownCharacters characters hold (a longer first name is cut) and, when
// that is not everyone, how many the job has in all; the names wrap anywhere,
// so that no name widens the frame.
class KXUI_EXPORT MemberJobFrm : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kShownNames = 50;
    static constexpr int kShownCharacters = 300;

    MemberJobFrm(const QString& jobType, QWidget* parent = nullptr);

    void setJobType(const QString& jobType);
    QString getJobType() const;

    // Ignored for an empty id or name, or an id already shown.
    void addUser(const QString& uid, const QString& name);
    // Replaces the members; the names are joined with ",".
    void setUserList(const QHash<QString, QString>& users);
    void clearUserList();
    QStringList getUserIdList() const;
    // Shows the add button only when editable, with the matching empty-state text.
    void setEditable(bool editable);

signals:
    void addBtnClicked(const QString& jobType);

protected slots:
    void onBtnClicked();

private:
    void initUI(const QString& jobType);
    // Starts the line of names over with names joined by separator.
    void listNames(const QStringList& names, const QString& separator);
    // Appends name when the line has room for it; false when not.
    bool listName(const QString& name, const QString& separator);
    void showNames();

#ifndef OQTUTILS_BUILD
    static const QString emptyQss;
    static const QString normalQss;
#endif

    QHash<QString, QString> m_users;
    // The names listed so far, joined, and how many they are: the others are
    // only counted.
    QString m_names;
    int m_listed = 0;
    QVBoxLayout* m_mainLayout = nullptr;
    KXFrame* m_jobTypeFrame = nullptr;
    QHBoxLayout* m_titleRow = nullptr;
    VQLabel* m_jobLabel = nullptr;
    VQButton* m_addButton = nullptr;
    ServerTextLabel* m_memberLabel = nullptr;
};
