#pragma once

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest/QTest>

// While it lives, answers each modal dialog of the class Box that shows (a
// message box the code under test runs with exec()) as a user at the
// keyboard does: once the dialog has the keyboard it presses Enter. It keeps
// what each dialog said: the texts of its labels that are not empty, joined
// by "\n".
template <class Box>
class ModalAnswer
{
public:
    ModalAnswer()
    {
        QObject::connect(&m_watch, &QTimer::timeout, [this] {
            Box* dialog = qobject_cast<Box*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isActiveWindow() || m_answered.contains(dialog))
                return;
            m_answered << dialog;
            QStringList texts;
            for (const QLabel* label : dialog->template findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    texts << label->text();
            m_told << texts.join(QLatin1Char('\n'));
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        m_watch.start(20);
    }

    const QStringList& told() const { return m_told; }

private:
    QTimer m_watch;
    QList<QPointer<QWidget>> m_answered;
    QStringList m_told;
};
