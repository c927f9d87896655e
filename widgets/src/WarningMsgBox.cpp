#include "WarningMsgBox.h"

#include "DlgTitleBar.h"
#include "PictureLabel.h"
#include "VQDialogBase.h"
#include "VQLabel.h"
#include "details/OneLineWidth.h"

#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace {

// The banner sits this far inside the host's left edge and below its title bar.
constexpr int kLeftInset = 11;
constexpr int kBelowTitleBar = 10;
constexpr int kFadeLines = 30;
constexpr int kSpacing = 20;
// A banner without a host dialog wraps its text at this width.
constexpr int kTextWidthAlone = 420;

} // namespace

void WarningMsgBox::prompt(const QString& text, QWidget* parent, int milliseconds)
{
    promptWith(text, parent, milliseconds, QStringLiteral(":/icon/resources/images/error.png"));
}

void WarningMsgBox::promptRight(const QString& text, QWidget* parent, int milliseconds)
{
    promptWith(text, parent, milliseconds, QStringLiteral(":/icon/resources/images/right.png"));
}

void WarningMsgBox::promptInfo(const QString& text, QWidget* parent, int milliseconds)
{
    promptWith(text, parent, milliseconds, QStringLiteral(":/icon/resources/images/prompt.png"));
}

void WarningMsgBox::promptWith(const QString& text, QWidget* parent, int milliseconds, const QString& icon)
{
    QPointer<WarningMsgBox> banner = new WarningMsgBox(parent);
    banner->showWdt(text, icon, milliseconds);
    delete banner.data(); // null when the parent took it along meanwhile
}

WarningMsgBox::WarningMsgBox(QWidget* parent)
    : QFrame(parent)
{
    init();
    setObjectName(QStringLiteral("WarningMsgBox"));
    m_host = changToVQDialogBase(parent);
    if (m_host) {
        m_host->installEventFilter(this);
        setMinimumWidth(m_host->width() - 2 * kLeftInset);
        setMaximumWidth(m_host->width() - 2 * kLeftInset);
        connect(m_host->titlebar(), &DlgTitleBar::closeSignal, this, &WarningMsgBox::hideWdt);
    }
    setWindowFlags(Qt::ToolTip);
    setMouseTracking(true);
    setWindowOpacity(0.7);
}

WarningMsgBox::~WarningMsgBox()
{
    hideWdt();
}

void WarningMsgBox::init()
{
    auto* layout = new QHBoxLayout(this);
#ifndef OQTUTILS_BUILD
    layout->setContentsMargins(0, 0, 0, kFadeLines);
#else
    layout->setContentsMargins(0, 15, 0, 35);
#endif
    layout->setSpacing(kSpacing);
    m_pictureLabel = new PictureLabel(QStringLiteral("WarningMsgBox_m_pictureLabel"), this);
    m_textLabel = new VQLabel(QStringLiteral("WarningMsgBox_m_textLabel"), this);
    // A text longer than the banner is wide goes on in further lines.
    m_textLabel->setWordWrap(true);
    layout->addStretch();
    layout->addWidget(m_pictureLabel);
    layout->addWidget(m_textLabel);
    layout->addStretch();
}

void WarningMsgBox::showWdt(const QString& text, const QString& iconPath, int milliseconds)
{
    // The icon at its picture's size, never squeezed by the text beside it.
    const QSize iconSize = m_pictureLabel->setFilePixmap(iconPath);
    if (!iconSize.isEmpty())
        m_pictureLabel->setFixedSize(iconSize);
    m_textLabel->setText(text);
    // The text on one line where the banner has room; else it wraps at the
    // banner's width, not at the label's own guess of a pleasing shape.
    int textRoom = kTextWidthAlone;
    if (m_host) {
        const QMargins margins = layout()->contentsMargins();
        textRoom = maximumWidth() - margins.left() - margins.right() - iconSize.width() - 3 * kSpacing;
    }
    m_textLabel->setMinimumWidth(oneLineWidth(m_textLabel, text, qMax(0, textRoom)));
    show();
    placeUnderTitleBar();

    QEventLoop loop;
    m_loop = &loop;
    // A timer refuses a negative time and would leave the loop running for
    // ever: such a banner ends at once.
    QTimer::singleShot(qMax(0, milliseconds), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    QPointer<WarningMsgBox> self(this);
    loop.exec();
    if (self)
        m_loop = nullptr;
}

void WarningMsgBox::hideWdt()
{
    if (m_loop)
        m_loop->quit();
}

VQDialogBase* WarningMsgBox::changToVQDialogBase(QWidget* widget) const
{
    for (QWidget* candidate = widget; candidate; candidate = candidate->parentWidget()) {
        if (candidate->inherits("VQDialogBase"))
            return static_cast<VQDialogBase*>(candidate);
    }
    return nullptr;
}

void WarningMsgBox::placeUnderTitleBar()
{
    if (!m_host)
        return;
    const QPoint hostPos = m_host->pos();
    move(hostPos.x() + kLeftInset, hostPos.y() + m_host->titlebar()->height() + kBelowTitleBar);
}

bool WarningMsgBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove && m_host)
        placeUnderTitleBar();
    return QFrame::eventFilter(watched, event);
}

void WarningMsgBox::mouseMoveEvent(QMouseEvent* event)
{
    // The banner gets out of the way; the prompt still waits for its time.
    hide();
    QWidget::mouseMoveEvent(event);
}

#ifndef OQTUTILS_BUILD
void WarningMsgBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int w = width();
    const int h = height();
    for (int i = 0; i < kFadeLines; ++i) {
        painter.setPen(QColor(215, 219, 225, 150 - 5 * i));
        painter.drawLine(0, h + i - kFadeLines, w, h + i - kFadeLines);
    }
}
#endif
