#pragma once

#include "KXUIUtilityGlobal.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

// One task's bar in a Gantt view: a filled bar whose width stands for the
// task's progress, optionally the assignee's portrait, then the assignee's name.
// The widget sizes itself to what it draws. The setters store only; the caller
// repaints.
class KXUI_EXPORT TaskGanttWdt : public QWidget
{
    Q_OBJECT
public:
    explicit TaskGanttWdt(QWidget* parent = nullptr);
    ~TaskGanttWdt() override;

    void setUserName(const QString& name);
    void setHeadPortrait(const QString& path);
    void setFont(const QFont& font);
    void setGanttColor(const QColor& color);
    // 0 or less: the bar takes the widget's width at the next paint.
    void setProgressWidth(const int& width);
    void setShowHeader(bool show);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_userName;
    QString m_headPortrait;
    QColor m_ganttColor;
    QFont m_font;
    int m_progressWidth;
    int m_spacing;
    bool m_showHeader;
};
