#pragma once

#include "OMessageBox.h"

// Asked when the creator leaves a project: the creator role goes to another
// member in the same request that takes the creator out. Accepted (1) once the
// creator has left; a refusal or a failure keeps the box open.
class ChangeCreatorDlg : public OMessageBox
{
    Q_OBJECT
public:
    ChangeCreatorDlg(const QString& projectId, const QString& creatorId, QWidget* parent);

private slots:
    void onChangeCreator();

private:
    QString m_projectId;
    QString m_creatorId;
};
