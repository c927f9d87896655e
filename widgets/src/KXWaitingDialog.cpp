#include "KXWaitingDialog.h"

#include "DialogShadow.h"
#include "ScreenPictures.h"
#include "VQLabel.h"
#include "details/ShadowMargin.h"
#include "details/TruePosition.h"

#include <QDeadlineTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QMutexLocker>
#include <QThread>

namespace {

// A reply quicker than this never shows the dialog.
constexpr qint64 kQuietMs = 700;

} // namespace

KXWaitingDialog::KXWaitingDialog(QWidget* parent)
    : QDialog(parent)
{
    setupUI();
}

KXWaitingDialog::~KXWaitingDialog() = default;

void KXWaitingDialog::setupUI()
{
    setObjectName(QStringLiteral("KXWaitingDialog"));
    setModal(true);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    keepNoticeShadowMargin(this);
    // Shown centred over its owner, where a window manager that frames it
    // may leave Qt believing it at the screen's corner: whatever is placed
    // from its position would go there.
    keepTruePosition(this);

    m_animation = new QLabel(this);
    // The dialog lives as long as the process and mostly hidden: its
    // animation waits, on its first frame, until the dialog shows.
    m_spinner = playAnimation(m_animation, QStringLiteral(":/gif/resources/images/WaitDialog/wait.gif"));
    m_spinner->stop();

    auto* text = new VQLabel(this);
    text->setText(QStringLiteral("努力加载中"));

    auto* layout = new QHBoxLayout(this);
    // Inside the painted panel, which is inset 15 pixels.
    layout->setContentsMargins(35, 30, 35, 30);
    layout->addStretch(0);
    layout->addWidget(m_animation);
    layout->addSpacing(10);
    layout->addWidget(text);
    layout->addStretch(0);
    m_animation->setGeometry(112, 59, 50, 48);

    connect(this, &KXWaitingDialog::preWait_n, this, &KXWaitingDialog::preWait_s);
    connect(this, &KXWaitingDialog::wait_n, this, &KXWaitingDialog::wait_s);
    connect(this, &KXWaitingDialog::abort_n, this, &KXWaitingDialog::abort_s);
}

void KXWaitingDialog::preWait()
{
    {
        QMutexLocker guard(&m_gateLock);
        ++m_request;
    }
    emit preWait_n();
}

void KXWaitingDialog::wait()
{
    {
        QMutexLocker guard(&m_gateLock);
        const QDeadlineTimer quietUntil(kQuietMs);
        while (m_answered != m_request && !quietUntil.hasExpired())
            m_replied.wait(&m_gateLock, quietUntil);
        if (m_answered == m_request)
            return;
        if (QThread::currentThread() != thread()) {
            // No dialog for a request made off the dialog's thread: its event
            // loop cannot run here, so just wait for the reply.
            while (m_answered != m_request)
                m_replied.wait(&m_gateLock);
            return;
        }
    }
    emit wait_n();
}

void KXWaitingDialog::abort()
{
    {
        QMutexLocker guard(&m_gateLock);
        m_answered = m_request;
        m_replied.wakeAll();
    }
    emit abort_n();
}

bool KXWaitingDialog::answered() const
{
    QMutexLocker guard(&m_gateLock);
    return m_answered == m_request;
}

void KXWaitingDialog::preWait_s()
{
    hide();
}

void KXWaitingDialog::wait_s()
{
    // abort_s() ends the run once this request has its reply. Anything else
    // that ends it earlier (the dialog hidden from outside, the application
    // quitting, after which every new run returns at once) only makes wait()
    // return early, and the caller waits again while its request is open: a
    // loop here would spin until the reply came.
    exec();
}

void KXWaitingDialog::abort_s()
{
    if (answered())
        accept();
}

void KXWaitingDialog::reject()
{
    if (answered())
        QDialog::reject();
}

void KXWaitingDialog::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    drawShadow(this);
}

void KXWaitingDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_spinner->start();
}

void KXWaitingDialog::hideEvent(QHideEvent* event)
{
    m_spinner->stop();
    QDialog::hideEvent(event);
}
