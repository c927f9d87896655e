#pragma once

#include <QHBoxLayout>
#include <QString>

class QLabel;
class VQLabel;

// One line of a task entry: a small icon and the text.
class TaskInfoLayout : public QHBoxLayout
{
    Q_OBJECT
public:
    TaskInfoLayout(const QString& textObjectName, QWidget* parent);
    ~TaskInfoLayout() override;

    void setText(const QString& text);
    void setIcon(const QString& path);
    VQLabel* textLabel() const { return m_text; }

private:
    QLabel* m_icon;
    VQLabel* m_text;
};
