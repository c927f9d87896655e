#pragma once

#include "KXVoiceGlobal.h"

#include <QLabel>
#include <QPixmap>

class QMovie;

// The speaker icon of a voice widget: a still picture, or its animation while
// the voice sounds. Three looks, by the state of the task.
class KXVOICE_TEST_EXPORT PlayVoiceLabel : public QLabel
{
    Q_OBJECT
public:
    explicit PlayVoiceLabel(QWidget* parent);

    // 1 finished, 2 delayed, anything else normal. Shows the look's still
    // picture; an animation that runs stops until the next start.
    void setState(int state);
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const;

private:
    QPixmap m_still;
    QMovie* m_movie;
    qreal m_movieScale = 1;
};
