#pragma once

#include <QVector>

class OTaskNote;
class QWidget;

// Note widgets reused from one layout pass to the next; it never shrinks.
class NotePool
{
public:
    explicit NotePool(QWidget* owner);

    OTaskNote* take();
    // Hides every widget; all are free again.
    void reset();
    const QVector<OTaskNote*>& widgets() const { return m_widgets; }
    int inUse() const { return m_inUse; }

private:
    QWidget* m_owner;
    QVector<OTaskNote*> m_widgets;
    int m_inUse = 0;
};
