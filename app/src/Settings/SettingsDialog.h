#pragma once

#include "BraskSettings.h"
#include "ItemValueContainer.h"
#include "VQDialog.h"

// The program's options: start with the desktop session ("autorun"), look for
// new versions and download them ("autoUpdate"), and what closing the main
// window does ("closePolicy"). Values are read when the dialog is built and
// written only on OK; when the settings file cannot be written, the user is
// told and the dialog stays open.
class SettingsDialog : public VQDialog
{
    Q_OBJECT
public:
    explicit SettingsDialog(QWidget* parent);
    ~SettingsDialog() override;

public slots:
    void onOk();

private:
    ItemValueContainer m_form;
    BraskSettings m_settings;
};
