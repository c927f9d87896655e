#pragma once

#include <QLabel>

class VQLabel;

// The note's bottom row: the task type on the left, its state on the right.
class OTNTaskStateAndStyle : public QLabel
{
public:
    explicit OTNTaskStateAndStyle(QWidget* parent);

    void setTypeText(const QString& text);
    void setStatus(int status);
    VQLabel* typeLabel() const { return m_typeLabel; }
    VQLabel* stateLabel() const { return m_stateLabel; }

private:
    VQLabel* m_typeLabel;
    VQLabel* m_stateLabel;
};
