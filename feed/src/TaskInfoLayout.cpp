/*
 * A horizontal row of a 16-pixel icon, a word-wrapped plain-text label and a fixed 100-pixel
 * spacer, used for one task detail line.
 */
#include "details/TaskInfoLayout.h"

#include "details/FeedText.h"

#include "ScreenPictures.h"
#include "VQLabel.h"

#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>

TaskInfoLayout::TaskInfoLayout(const QString& textObjectName, QWidget* parent)
    : m_icon(new QLabel(parent))
    , m_text(new VQLabel(textObjectName, parent))
{
    m_icon->setFixedSize(16, 16);
    m_icon->setScaledContents(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    setContentsMargins(0, 0, 0, 0);
    setSpacing(10);
    addWidget(m_icon);
    addWidget(m_text);
    addSpacerItem(new QSpacerItem(100, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

TaskInfoLayout::~TaskInfoLayout()
{
    // The icon and label are children of the parent widget, not of the layout, so deleting the
    // layout alone would leave them; they are deleted here.
    delete m_icon;
    delete m_text;
}

void TaskInfoLayout::setText(const QString& text)
{
    m_text->setText(FeedText::shown(text));
}

void TaskInfoLayout::setIcon(const QString& path)
{
    m_icon->setPixmap(loadPicture(path));
}
