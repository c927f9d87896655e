#pragma once

#include "KXUIUtilityGlobal.h"

#include <QFrame>
#include <QString>

class PictureLabel;
class QProgressBar;
class VQLabel;

// An attachment tile: the file's picture or icon, its shortened name and a
// progress bar while it uploads. Hovering shows a close mark that asks the
// owner to remove the tile.
class KXUI_EXPORT FileDisplayWdt : public QFrame
{
    Q_OBJECT
public:
    explicit FileDisplayWdt(const QString& filePath, QWidget* parent = nullptr);

    // Shows the bar at the value; at 100 the bar goes again.
    void setProgressValue(int value);
    // The close mark never shows again.
    void disabledEdit();

signals:
    void removeWdt(FileDisplayWdt* tile);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_fileName;
    PictureLabel* m_picture;
    VQLabel* m_nameLabel;
    QProgressBar* m_progress;
    VQLabel* m_close;
};
