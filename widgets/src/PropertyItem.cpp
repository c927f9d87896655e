/*
 * Lays out a caption on the left and an optional editor pushed to the right edge by a stretch,
 * with no margins; a null editor leaves only the caption.
 */
#include "PropertyItem.h"

#include "VQLabel.h"

#include <QHBoxLayout>

PropertyItem::PropertyItem(const QString& label, QWidget* editor, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("PropertyItem"));
    auto* caption = new VQLabel(this);
    caption->setText(label);
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addStretch();
    if (editor)
        layout->addWidget(editor);
    setLayout(layout);
}

PropertyItem::~PropertyItem() = default;
