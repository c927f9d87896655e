#pragma once

#include "KXUIUtilityGlobal.h"

#include <QFrame>
#include <QHash>
#include <QStringList>

class KXFrame;
class QHBoxLayout;
class QVBoxLayout;
class VQButton;
class VQLabel;

// The members of one job as one line of names under a title row with an "Add"
// button, and an empty-state text while the job has nobody. Members are known
// by user id.
class KXUI_EXPORT MemberJobFrm : public QFrame
{
    Q_OBJECT
public:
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

#ifndef OQTUTILS_BUILD
    static const QString emptyQss;
    static const QString normalQss;
#endif

    QHash<QString, QString> m_users;
    QVBoxLayout* m_mainLayout = nullptr;
    KXFrame* m_jobTypeFrame = nullptr;
    QHBoxLayout* m_titleRow = nullptr;
    VQLabel* m_jobLabel = nullptr;
    VQButton* m_addButton = nullptr;
    VQLabel* m_memberLabel = nullptr;
};
