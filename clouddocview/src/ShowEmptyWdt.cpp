/*
 * Empty-list frame: a picture, a headline and a tip, stacked and centred above an upload button
 * whose clicks are forwarded to startUpload. Three nested vertical layouts set the gaps: 20
 * between picture and headline, 15 before the tip and 40 before the button.
 */
#include "details/ShowEmptyWdt.h"

#include "PictureLabel.h"
#include "VQButton.h"
#include "VQLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

ShowEmptyWdt::ShowEmptyWdt(QWidget* parent)
    : QFrame(parent)
{
    // The object names of this frame and its children are what the style sheet selects on.
    setObjectName(QStringLiteral("ShowEmptyWdt"));

    // The picture comes from the style sheet.
    auto* picture = new PictureLabel(QStringLiteral("ShowEmptyWdt_labelPic"), this);
    auto* text = new VQLabel(QStringLiteral("ShowEmptyWdt_labelText"), this);
    text->setAlignment(Qt::AlignCenter);
    text->setText(QStringLiteral("上传文件至我的项目"));

    // Picture and headline, 20 apart.
    auto* blockA = new QVBoxLayout;
    blockA->setContentsMargins(0, 0, 0, 0);
    blockA->setSpacing(20);
    // The picture sits in its own row so that it can be centred horizontally.
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addWidget(picture, 0, Qt::AlignHCenter);
    blockA->addLayout(pictureRow);
    blockA->addWidget(text);

    auto* tip = new VQLabel(QStringLiteral("ShowEmptyWdt_labelTipText"), this);
    tip->setAlignment(Qt::AlignCenter);
    tip->setText(QStringLiteral("能够让你在各端便捷打开项目资料，并能和你的项目好友共享这些资料哦！"));

    // Adds the tip 15 below the picture-and-headline block.
    auto* blockB = new QVBoxLayout;
    blockB->setContentsMargins(0, 0, 0, 0);
    blockB->setSpacing(15);
    blockB->addLayout(blockA);
    blockB->addWidget(tip);

    auto* upload = new VQButton(QStringLiteral("ShowEmptyWdt_upload"), this);
    upload->setFixedWidth(100);
    upload->resetDefaultObjectName();
    upload->setText(QStringLiteral("点击上传"));
    upload->applyColorType(VQButton::Blue);
    connect(upload, &QPushButton::clicked, this, &ShowEmptyWdt::startUpload);

    // Adds the button 40 below the text blocks, centred in its own row.
    auto* blockC = new QVBoxLayout;
    blockC->setContentsMargins(0, 0, 0, 0);
    blockC->setSpacing(40);
    blockC->addLayout(blockB);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(upload, 0, Qt::AlignHCenter);
    blockC->addLayout(buttonRow);

    // The outer layout has no margins, so the frame's own margins come only from the style sheet.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(blockC);
}
