#pragma once

#include <QObject>
#include <QRect>
#include <QVector>

class QTaskScrollBar;
class QWheelEvent;
class QWidget;
struct STaskNote;

// The notes of one layout pass with their places, and the scroll bar for the
// notes that do not fit the calendar's height: one step of the bar is a third
// of a row. A note gets a widget only once it comes into sight.
class ORollController : public QObject
{
    Q_OBJECT
public:
    struct Placed
    {
        STaskNote* record;
        QRect geometry;             // at layout time, the bar at 0
        QWidget* note = nullptr;    // its widget, once it has been in sight
    };

    explicit ORollController(QTaskScrollBar* bar);

    void hideBar();
    void begin(int viewHeight, int contentTop);
    void clear();
    void add(STaskNote* record, const QRect& geometry);
    // Shows the bar when the notes overflow; true when its visibility changed.
    bool finish();
    void wheel(QWheelEvent* event);
    // A record that goes away is no longer placed (its widget stays until the
    // next layout pass).
    void forget(const STaskNote* record);

    // How far the bar has moved the notes up.
    int offset() const;
    // Whether a note whose top is at y (bar applied) can be seen.
    bool inSight(int y) const { return y >= m_contentTop && y < m_viewHeight; }
    int contentTop() const { return m_contentTop; }
    QVector<Placed>& placed() { return m_notes; }

signals:
    // The bar moved: the notes in sight are to be shown where it puts them.
    void barMoved();

public slots:
    void onBarMoved(int value);

private:
    QTaskScrollBar* m_bar;
    QVector<Placed> m_notes;
    int m_viewHeight = 0;
    int m_lowestBottom = 0;
    int m_contentTop = 0;
};
