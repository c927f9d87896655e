#include "FirstSight.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Waits for its widget's first paint, hands the action to the event loop
// and goes.
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget* widget, std::function<void()> action)
        : QObject(widget)
        , m_widget(widget)
        , m_action(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint) {
            // Not within the paint: the action may change what is painted.
            m_widget->removeEventFilter(this);
            QTimer::singleShot(0, m_widget, std::move(m_action));
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* const m_widget;
    std::function<void()> m_action;
};

} // namespace

void onFirstSight(QWidget* widget, std::function<void()> action)
{
    new FirstPaintWatch(widget, std::move(action));
}
