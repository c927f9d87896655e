#include "InformMsgBox.h"

#include "DialogShadow.h"
#include "DlgTitleBar.h"
#include "PictureLabel.h"
#include "VQLabel.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kShowMs = 2000;

} // namespace

void InformMsgBox::prompt(const QString& text, QWidget* parent)
{
    QPointer<InformMsgBox> box = new InformMsgBox(parent);
    box->showWdt(text);
    delete box.data(); // null when the parent took it along meanwhile
}

InformMsgBox::InformMsgBox(QWidget* parent)
    : OMessageBox(parent)
{
    setObjectName(QStringLiteral("InformMsgBox"));
    titlebar()->hide();
    adjustSize();
}

void InformMsgBox::showWdt(const QString& text)
{
    initUi(text);
    QEventLoop loop;
    // Precise: the notice stays its full time, never a little less.
    QTimer::singleShot(kShowMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    show();
    loop.exec();
}

void InformMsgBox::initUi(const QString& text)
{
    auto* picture = new PictureLabel(QStringLiteral("InformMsgBox_picLabel"), this);
    picture->setAlignment(Qt::AlignCenter);
    picture->setFilePixmap(QStringLiteral(":/icon/resources/images/dialog_message.png"));
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addStretch();
    pictureRow->addWidget(picture);
    pictureRow->addStretch();

    auto* label = new VQLabel(QStringLiteral("InformMsgBox_textLabel"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setText(text);
    label->setWordWrap(true);

    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    column->setAlignment(Qt::AlignCenter);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(pictureRow);
    column->addWidget(label);
    addSubLayout(column);
}

void InformMsgBox::paintEvent(QPaintEvent* event)
{
    if (!m_softShadow) {
        VQDialog::paintEvent(event);
        return;
    }
    QWidget::paintEvent(event);
    drawShadow(this);
}
