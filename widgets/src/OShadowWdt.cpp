#include "OShadowWdt.h"

#include "DialogShadow.h"

#include <QCoreApplication>
#include <QTimerEvent>

// The shade's fixed look, as a form would set it up.
struct OShadowWdt::Form {
    void setupUi(QDialog* shade)
    {
        if (shade->objectName().isEmpty())
            shade->setObjectName(QStringLiteral("OShadowWdt"));
        shade->resize(430, 481);
        shade->setStyleSheet(QStringLiteral("background-color: rgba(98, 98, 98,200);"));
        shade->setWindowTitle(QCoreApplication::translate("OShadowWdt", "OShadowWdt"));
        QMetaObject::connectSlotsByName(shade);
    }
};

OShadowWdt::OShadowWdt(const QString& hostClassName, QWidget* parent)
    : QDialog(parent)
    , m_form(new Form)
{
    m_form->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    setAutoFillBackground(true);
    setWindowOpacity(0.3);
    m_host = findParentWdt(hostClassName, parent);
    if (m_host) {
        setFixedSize(m_host->width(), m_host->height());
        setParent(m_host);
    }
}

OShadowWdt::~OShadowWdt() = default;

QWidget* OShadowWdt::findParentWdt(const QString& className, QWidget* widget)
{
    return findVequaWdt(className, widget);
}

int OShadowWdt::execDlg(QDialog* dialog)
{
    if (!dialog)
        return 0;
    m_dialog = dialog;
    connect(dialog, &QDialog::accepted, this, &QDialog::accept);
    connect(dialog, &QDialog::rejected, this, &QDialog::reject);
    // A dialog its owner deletes before it ends would leave the shade over the
    // host for good. (Shown and not yet ended: the shade's run is on.)
    connect(dialog, &QObject::destroyed, this, [this] {
        if (!isHidden())
            reject();
    });
    move(0, 0);
    const QPoint c = rect().center();
    dialog->move(int(c.x() - 0.5 * dialog->width()), int(c.y() - 0.5 * dialog->height()));
    m_timerId = startTimer(100, Qt::CoarseTimer);
    return exec();
}

void OShadowWdt::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId)
        return;
    killTimer(m_timerId);
    m_timerId = -1;
    if (m_dialog)
        m_dialog->exec();
}
