#pragma once

#include "DVNLoginGlobal.h"

#include <QBoxLayout>
#include <QLabel>
#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

// The orange text that tells an input error inside the form for 2000 ms:
// right-aligned inside a field, or as an item of a layout. A new tip replaces
// the one shown.
class DVNLOGIN_TEST_EXPORT OToolTip : public QObject
{
    Q_OBJECT
public:
    explicit OToolTip(QObject* parent = nullptr);
    ~OToolTip() override;

    // Shows text inside widget, 30 pixels from its right edge, at most 45 % of
    // its width wide (wrapped within that). The widget becomes the target
    // whose "error" mark goes away with the tip.
    void showTip(const QString& text, QWidget* widget);
    // Shows text as an item of layout at index; marks nothing and leaves the
    // target as it was.
    void showTipInLayout(const QString& text, QBoxLayout* layout, int index);

    QLabel* label() const { return m_label; }

public slots:
    void hideTooTip();

private:
    void showText(const QString& text);
    void detachLabel();

    QPointer<QHBoxLayout> m_tipLayout;
    QPointer<QLabel> m_label;
    QTimer* m_hideTimer;
    QPointer<QWidget> m_target;
    // The layout that holds the label now (the tip layout or the caller's).
    QPointer<QBoxLayout> m_holder;
};
