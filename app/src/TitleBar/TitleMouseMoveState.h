#pragma once

#include <QPoint>

#include <memory>

class QMouseEvent;
class QWidget;

// What a mouse move over the title bar does: nothing while no button is
// pressed on it, dragging the window while one is.
class ITitleMouseMoveState
{
public:
    // True lets the bar hand the event on to its base class.
    virtual bool handleMove(QWidget* window, QMouseEvent* event) = 0;

protected:
    ~ITitleMouseMoveState() = default;
};

class TitleMouseMoveReleaseState : public ITitleMouseMoveState
{
public:
    static TitleMouseMoveReleaseState& instance();
    bool handleMove(QWidget* window, QMouseEvent* event) override;
};

// Drags the window so that the press point stays under the cursor. A
// maximised window is restored at the first move and placed at the next one so
// that the cursor keeps its relative horizontal position across the window.
class TitleMouseMovePressState : public ITitleMouseMoveState
{
public:
    static TitleMouseMovePressState& instance();
    bool handleMove(QWidget* window, QMouseEvent* event) override;
    // The press position in the window's coordinates.
    void setPressPoint(const QPoint& point) { m_pressPoint = point; }
    QPoint pressPoint() const { return m_pressPoint; }

private:
    QPoint m_pressPoint;
    std::unique_ptr<float> m_restoreRatio;
};
