/*
 * Builds a form of three options whose values come from, and go back to, a BraskSettings instance
 * through the getter and setter bound to m_form. onOk collects the edited values into the settings
 * and saves them, and the dialog closes only when the save succeeds.
 */
#include "Settings/SettingsDialog.h"

#include "CheckBoxItemValueWidget.h"
#include "ComboxItemValueWidget.h"
#include "PropertyItem.h"
#include "Settings/AutorunSetting.h"
#include "AppLog.h"
#include "VQButton.h"
#include "VQMessageBox.h"

#include <QVBoxLayout>

SettingsDialog::SettingsDialog(QWidget* parent)
    : VQDialog(parent)
    , m_form(this)
{
    setObjectName(QStringLiteral("SettingsDialog"));
    setTitleTxt(QStringLiteral("设置"));

    auto* outer = new QVBoxLayout;
    outer->setContentsMargins(40, 30, 40, 30);
    outer->setSpacing(14);
    auto* inner = new QVBoxLayout;
    inner->setSpacing(14);
    inner->setContentsMargins(0, 0, 0, 0);

    CheckBoxItemValueWidget* autorun = m_form.addCheckBoxItemValue(QStringLiteral("autorun"), 2);
    inner->addWidget(new PropertyItem(QStringLiteral("开机自动启动"), autorun, this));
    // The autorun box is also bound to AutorunSetting::set, which writes or removes the desktop
    // autostart entry.
    autorun->bindAction(&AutorunSetting::set);

    CheckBoxItemValueWidget* autoUpdate = m_form.addCheckBoxItemValue(QStringLiteral("autoUpdate"), 0);
    inner->addWidget(new PropertyItem(QStringLiteral("自动检测更新"), autoUpdate, this));
    outer->addLayout(inner);

    outer->addWidget(m_form.addComboxItemValue(QStringLiteral("closePolicy"), true));

    auto* ok = new VQButton(VQButton::DialogBlue, this);
    ok->setText(QStringLiteral("确定"));
    ok->setFixedHeight(45);
    connect(ok, &QPushButton::clicked, this, &SettingsDialog::onOk);
    outer->addWidget(ok);

    // The lambdas reach m_settings through this. Every member is constructed before this body
    // runs, so they can be used here.
    m_form.bindGetAction([this](const QString& key, const QVariant& defaultValue) {
        return m_settings.optionValue(key, defaultValue);
    });
    m_form.bindSetAction([this](const QString& key, const QVariant& value) { m_settings.setOptionValue(key, value); });
    // Comes after both bindings, since the items take their starting values through the bound
    // getter.
    m_form.initializeItemValues();

    addSubLayout(outer);
    setModal(true);
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::onOk()
{
    // The values go into m_settings first; save then writes them to the file.
    m_form.collectItemValues();
    if (!m_settings.save()) {
        // The dialog stays, so that OK can be pressed again once the disk
        // has room or the folder may be written.
        qCDebug(lcApp) << "options not saved to the settings file";
        VQMessageBox box(QStringLiteral("设置未能保存：无法写入程序文件夹中的设置文件（磁盘已满或没有写入权限）。"),
                         QStringLiteral("确定"), this);
        box.exec();
        return;
    }
    accept();
}
