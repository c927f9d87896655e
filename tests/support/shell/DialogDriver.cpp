/*
 * Polls the application's windows on a 10 ms timer while the driver lives. It reads and records
 * banners and notices, ends each banner at once, and lists every modal dialog, giving each one the
 * oldest queued answer. A "kx_seen" property on each handled window makes every window count only
 * once, however many ticks see it. Answers and banner endings are posted to a later turn of the
 * event loop rather than run inside the scan.
 */
#include "DialogDriver.h"

#include "InformMsgBox.h"
#include "VQLabel.h"
#include "WarningMsgBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

DialogDriver::DialogDriver()
{
    m_timer.setInterval(10);
    // The timer lives in the driver, so polling ends when the driver is destroyed.
    QObject::connect(&m_timer, &QTimer::timeout, [this] { watch(); });
    m_timer.start();
}

DialogDriver::~DialogDriver() = default;

void DialogDriver::watch()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->property("kx_seen").toBool())
            continue;
        if (auto* banner = qobject_cast<WarningMsgBox*>(top)) {
            top->setProperty("kx_seen", true);
            if (auto* text = banner->findChild<VQLabel*>(QStringLiteral("WarningMsgBox_m_textLabel")))
                banners << text->text();
            // Posted with the banner as context, so the hide is dropped if the banner is deleted
            // first.
            QTimer::singleShot(0, banner, &WarningMsgBox::hideWdt);
        } else if (qobject_cast<InformMsgBox*>(top)) {
            top->setProperty("kx_seen", true);
            if (auto* text = top->findChild<QLabel*>(QStringLiteral("InformMsgBox_textLabel")))
                notices << text->text();
        }
    }
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QDialog*>(modal);
    // A notice can be modal, but it is only read, never answered.
    if (!dialog || dialog->property("kx_seen").toBool() || qobject_cast<InformMsgBox*>(dialog))
        return;
    // Marked before any answer is looked for: a dialog that shows while no answer is queued stays
    // unanswered, even if an answer is queued later.
    dialog->setProperty("kx_seen", true);
    modals << QString::fromLatin1(dialog->metaObject()->className());
    if (m_answers.empty())
        return;
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    QPointer<QDialog> target(dialog);
    // The QPointer lets a dialog closed before this turn skip its answer rather than receive a
    // dangling pointer.
    QTimer::singleShot(0, [target, answer] {
        if (target)
            answer(target);
    });
}


namespace Answers {

void accept(QDialog* dialog)
{
    dialog->accept();
}

void reject(QDialog* dialog)
{
    dialog->reject();
}

DialogDriver::Answer click(const QString& buttonText)
{
    return [buttonText](QDialog* dialog) {
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text() == buttonText && button->isVisible()) {
                button->click();
                return;
            }
        // Reached when no visible button has exactly this text; the failure is reported at this
        // line.
        ADD_FAILURE_AT(__FILE__, __LINE__);
    };
}

} // namespace Answers
