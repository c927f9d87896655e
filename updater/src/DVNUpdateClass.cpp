#include "DVNUpdateClass.h"

#include "TextEditItemValueWidget.h"
#include "VQButton.h"
#include "VQLabel.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>

namespace {

QFont pageFont()
{
    QFont font;
    font.setFamily(QStringLiteral("微软雅黑"));
    return font;
}

} // namespace

void DVNUpdateClass::setupUi(QFrame* frame)
{
    frame->setObjectName(QStringLiteral("DVNUpdateClass"));
    frame->resize(443, 439);
    frame->setWindowTitle(QCoreApplication::translate("DVNUpdateClass", "版本更新"));

    label = new QLabel(frame);
    label->setObjectName(QStringLiteral("label"));
    label->setGeometry(182, 30, 85, 85);
    label->setStyleSheet(QStringLiteral("image: url(:/icon/resources/icon1.png);"));

    // As wide as the page and centred: the fonts at hand are wider than the
    // ones the page was drawn for, and a version line must never be cut.
    versionLabel = new VQLabel(QStringLiteral("versionLabel"), frame);
    versionLabel->setGeometry(30, 135, 383, 20);
    versionLabel->setFont(pageFont());
    versionLabel->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    versionLabel->setAlignment(Qt::AlignCenter);
    versionLabel->setText(QCoreApplication::translate("DVNUpdateClass", "当前版本号 1.3.365"));

    versionDesc = new TextEditItemValueWidget(frame);
    versionDesc->setObjectName(QStringLiteral("versionDesc"));
    versionDesc->setGeometry(30, 175, 383, 168);

    updateBtn = new VQButton(QStringLiteral("updateBtn"), frame);
    updateBtn->setGeometry(30, 366, 385, 53);
    updateBtn->setFont(pageFont());
    updateBtn->setText(QCoreApplication::translate("DVNUpdateClass", "检查更新"));
}
