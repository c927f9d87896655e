#include "ConfirmExitKexon.h"

#include "DefaultButton.h"
#include "UpdaterTexts.h"
#include "VQButton.h"
#include "details/UpdaterResources.h"
#include "VQStaticDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStyle>

namespace {

// The library's default button name first, so the style sheet treats it as
// any library button, then its colour.
void styleButton(VQButton* button, VQButton::ButtonType type)
{
    button->setObjectName(QStringLiteral("VQButton"));
    button->setColorType(type);
    button->style()->unpolish(button);
    button->style()->polish(button);
}

} // namespace

void StartUpdate::setupUi(QFrame* frame)
{
    frame->setObjectName(QStringLiteral("StartUpdate"));
    frame->resize(443, 301);

    // Both buttons on one line.
    cancelBtn = new VQButton(QStringLiteral("cancelBtn"), frame);
    cancelBtn->setGeometry(233, 208, 180, 53);
    cancelBtn->setText(QCoreApplication::translate("StartUpdate", "取消"));

    okBtn = new VQButton(QStringLiteral("okBtn"), frame);
    okBtn->setGeometry(30, 208, 180, 53);
    okBtn->setText(QCoreApplication::translate("StartUpdate", "确定"));

    labelIcon = new QLabel(frame);
    labelIcon->setObjectName(QStringLiteral("labelIcon"));
    labelIcon->setGeometry(182, 30, 85, 85);
    labelIcon->setStyleSheet(QStringLiteral("image: url(:/icon/resources/icon1.png);"));

    // As wide as the page and centred, so the question is never cut.
    textLabel = new QLabel(frame);
    textLabel->setObjectName(QStringLiteral("textLabel"));
    textLabel->setGeometry(30, 135, 383, 20);
    textLabel->setAlignment(Qt::AlignCenter);
    textLabel->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    textLabel->setText(QCoreApplication::translate("StartUpdate", "安装新版本需要退出Kexon，确认现在退出吗？"));

    // Tab goes left to right, as the buttons stand.
    QWidget::setTabOrder(okBtn, cancelBtn);
}

ConfirmExitKexon::ConfirmExitKexon(QWidget* parent)
    : QFrame(parent)
{
    initUpdaterResources();
    m_form.setupUi(this);
    styleButton(m_form.cancelBtn, VQButton::DialogWhite);
    styleButton(m_form.okBtn, VQButton::DialogBlue);
}

int ConfirmExitKexon::ask(QWidget* parent)
{
    VQStaticDialog dialog(parent);
    dialog.setTitleTxt(UpdaterTexts::windowTitle());
    dialog.setWindowTitle(UpdaterTexts::windowTitle());
    auto* question = new ConfirmExitKexon(&dialog);
    dialog.setBottomHalf(question);
    QObject::connect(question->form().okBtn, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(question->form().cancelBtn, &QPushButton::clicked, &dialog, &QDialog::reject);
    // The question opens with "确定" under the keyboard, the button it shows
    // as its default: Enter answers what the look says.
    focusDefaultButton({question->form().okBtn, question->form().cancelBtn});
    return dialog.exec();
}
