/*
 * A PictureLabel whose default constructor gives it the object name "PictureViewLbl".
 */
#include "PictureLabel.h"

PictureViewLbl::PictureViewLbl(QWidget* parent)
    : PictureViewLbl(QStringLiteral("PictureViewLbl"), parent)
{
}

PictureViewLbl::PictureViewLbl(const QString& objectName, QWidget* parent)
    : PictureLabel(objectName, parent)
{
}
