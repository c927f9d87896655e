#pragma once

#include <QObject>
#include <QRect>
#include <QVector>

class QTaskScrollBar;
class QWheelEvent;
class QWidget;

// Scrolls the notes that do not fit the calendar's height: one step of the
// bar is a third of a row, and notes above the content's top are hidden.
class ORollController : public QObject
{
    Q_OBJECT
public:
    explicit ORollController(QTaskScrollBar* bar);

    void hideBar();
    void begin(int viewHeight, int contentTop);
    void clear();
    void add(QWidget* note);
    // Shows the bar when the notes overflow; true when its visibility changed.
    bool finish();
    void wheel(QWheelEvent* event);

signals:
    void barMoved();

public slots:
    void onBarMoved(int value);

private:
    struct Placed
    {
        QWidget* note;
        QRect geometry;
    };

    QTaskScrollBar* m_bar;
    QVector<Placed> m_notes;
    int m_viewHeight = 0;
    int m_lowestBottom = 0;
    int m_contentTop = 0;
};
