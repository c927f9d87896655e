#pragma once

#include "KXFrame.h"
#include "KXUIUtilityGlobal.h"

#include <QVariant>

class KXLine;
class QHBoxLayout;
class QVBoxLayout;
class VQLabel;

// One row of the recommendation list: a name, a number and a line under them.
// A click anywhere on the row reports the row's value.
class KXUI_EXPORT RecommendItem : public KXFrame
{
    Q_OBJECT
public:
    RecommendItem(const QString& text, const int& number, const QVariant& data, QWidget* parent = nullptr);

signals:
    void clicked(QVariant data);

public slots:
    void onLabelClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QVBoxLayout* m_mainLayout;
    QHBoxLayout* m_rowLayout;
    VQLabel* m_nameLabel;
    VQLabel* m_numberLabel;
    KXLine* m_line;
    QVariant m_data;
    // A release reports a click only when its press landed on the row itself;
    // the labels report their own presses.
    bool m_pressedHere = false;
};
