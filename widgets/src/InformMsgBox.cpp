#include "InformMsgBox.h"

#include "DialogShadow.h"
#include "DlgTitleBar.h"
#include "PictureLabel.h"
#include "VQLabel.h"
#include "details/OneLineWidth.h"
#include "details/ShadowMargin.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kShowMs = 2000;
// Room between the content and the window's edge on every side: the layout's
// shadow margin plus this keeps picture and text inside the white panel, clear
// of the glow painted around it.
constexpr int kContentMargin = 20;
// Longer texts wrap at this width.
constexpr int kMaxTextWidth = 320;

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
    keepNoticeShadowMargin(this);
    titlebar()->hide();
    adjustSize();
}

void InformMsgBox::showWdt(const QString& text)
{
    initUi(text);
    // Sized from the content now that it exists (the constructor had none).
    adjustSize();
    QEventLoop loop;
    // Precise: the notice stays its full time, never a little less.
    QTimer::singleShot(kShowMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    // Closed before its time (Esc), it is gone at once.
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    show();
    loop.exec();
}

void InformMsgBox::initUi(const QString& text)
{
    auto* picture = new PictureLabel(QStringLiteral("InformMsgBox_picLabel"), this);
    picture->setAlignment(Qt::AlignCenter);
    const QSize pictureSize = picture->setFilePixmap(QStringLiteral(":/icon/resources/images/dialog_message.png"));
    if (!pictureSize.isEmpty())
        picture->setFixedSize(pictureSize); // shown whole, never squeezed
    auto* pictureRow = new QHBoxLayout;
    pictureRow->addStretch();
    pictureRow->addWidget(picture);
    pictureRow->addStretch();

    auto* label = new VQLabel(QStringLiteral("InformMsgBox_textLabel"), this);
    label->setAlignment(Qt::AlignCenter);
    label->setText(text);
    label->setWordWrap(true);
    // One line as long as the text needs, up to the wrapping width; the
    // lines below it add to the height.
    label->setMinimumWidth(oneLineWidth(label, text, kMaxTextWidth));

    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    column->setAlignment(Qt::AlignCenter);
    column->setContentsMargins(kContentMargin, kContentMargin, kContentMargin, kContentMargin);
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
