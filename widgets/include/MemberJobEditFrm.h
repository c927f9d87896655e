#pragma once

#include "KXUIUtilityGlobal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#ifndef OQTUTILS_BUILD
#include <QVBoxLayout>
#else
#include <QFrame>
#endif

class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QRadioButton;
class QVBoxLayout;
class VQLabel;

// The members of one job as buttons to pick from, three to a row under the job
// name: check boxes when several may be picked, radio buttons when only one
// may be. Members are known by user id; the button shows the name, shortened
// when long. The picker is a layout that the caller adds into its own layout
// (in the older build, a frame with that layout).
#ifndef OQTUTILS_BUILD
class KXUI_EXPORT MemberJobEditFrm : public QVBoxLayout
#else
class KXUI_EXPORT MemberJobEditFrm : public QFrame
#endif
{
    Q_OBJECT
public:
    // A parent without a layout gets the picker as its layout; otherwise the
    // picker waits to be added into one.
    MemberJobEditFrm(bool single, const QString& jobType, QWidget* parent = nullptr);
    ~MemberJobEditFrm() override;

    void setJobType(const QString& jobType);
    QString getJobType() const;

    // Ignored for an empty id or name, or an id already listed. checked applies
    // to check boxes; radio buttons start unchecked.
    void addUser(const QString& uid, const QString& name, bool checked);
    void setUserList(const QHash<QString, QString>& users);
    void clearUserList();

    // The checked ids in the order added (at most one with radio buttons).
    QStringList getSelectUsers() const;
    // The same users, each with the name its button shows.
    QHash<QString, QString> getSelectUserName();

    // A name of more than 8 characters as its first 5 and "...".
    static QString getNameToDisplay(const QString& name);

signals:
    void userSelected(const QString& userId);

public slots:
    // Checks the radio button of that user and unchecks the others.
    void onUserSelected(const QString& uid);

protected slots:
    void onRadioClicked();

private:
    QVBoxLayout* mainLayout();
    QString shownName(const QAbstractButton* button) const;

    bool m_single;
    QHash<QString, QString> m_names;
    QHBoxLayout* m_titleRow;
    QGridLayout* m_grid;
    VQLabel* m_jobLabel;
    QList<QCheckBox*> m_checkBoxes;
    QList<QRadioButton*> m_radioButtons;
    int m_row = 0;
    int m_count = 0;
};
