#pragma once

#include "DVNLoginGlobal.h"

#include <QLabel>

// A label that reports every mouse press on it, of any button, as clicked().
class DVNLOGIN_TEST_EXPORT OLabel : public QLabel
{
    Q_OBJECT
public:
    explicit OLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
