#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <functional>

// Watches the windows a test opens: banners and notices are read (banners
// ended at once, they would hold the test for seconds), and each modal
// dialog that shows is handed to the next answer the test queued, on a
// later turn of the event loop. A modal dialog with no answer queued is left
// alone.
class DialogDriver
{
public:
    using Answer = std::function<void(QDialog* dialog)>;

    DialogDriver();
    ~DialogDriver();

    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    void answerNext(Answer answer) { m_answers.push_back(std::move(answer)); }
    int pendingAnswers() const { return int(m_answers.size()); }

    // Texts of the banners (WarningMsgBox) and notices (InformMsgBox) shown.
    QStringList banners;
    QStringList notices;
    // The class names of the modal dialogs seen, in order.
    QStringList modals;

private:
    void watch();

    QTimer m_timer;
    std::deque<Answer> m_answers;
};

// Common answers.
namespace Answers {
void accept(QDialog* dialog);
void reject(QDialog* dialog);
// Clicks the button with this text among the dialog's buttons.
DialogDriver::Answer click(const QString& buttonText);
} // namespace Answers
