#pragma once

// What the screenshot tests check in a window as a user reads it: which shown
// texts are English words, and which are wider than the room their widget
// gives them. Each finding names the widget and the text, for the failure
// message.

#include "ShownText.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>

#include <functional>

namespace TextFit {

inline QString where(const QWidget* widget, const QString& text)
{
    return QStringLiteral("%1 (%2): \"%3\"")
        .arg(widget->objectName(), QLatin1String(widget->metaObject()->className()), text);
}

// The root and each descendant the user can see.
inline void forEachShown(QWidget* root, const std::function<void(QWidget*)>& visit)
{
    if (root->isVisible())
        visit(root);
    for (QWidget* child : root->findChildren<QWidget*>())
        if (child->isVisibleTo(root) && child->isVisible())
            visit(child);
}

// The widest line of a text in a font.
inline int widthOf(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Every text the user reads in the window: labels, buttons, line editors (or
// their placeholder while empty), text areas' placeholders, drop-down fields.
inline QList<QPair<QWidget*, QString>> shownTexts(QWidget* root)
{
    QList<QPair<QWidget*, QString>> texts;
    forEachShown(root, [&texts](QWidget* widget) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = ShownText::ofLabel(label);
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            text = edit->text().isEmpty() ? edit->placeholderText() : edit->text();
        else if (auto* area = qobject_cast<QPlainTextEdit*>(widget))
            text = area->toPlainText().isEmpty() ? area->placeholderText() : area->toPlainText();
        else if (auto* box = qobject_cast<QComboBox*>(widget))
            text = box->currentText();
        if (!text.trimmed().isEmpty())
            texts.append({widget, text});
    });
    return texts;
}

// The shown texts that hold an English word: two Latin letters or more, not
// a file name's suffix (".pdf").
inline QStringList englishIn(QWidget* root)
{
    static const QRegularExpression word(QStringLiteral("(?<![.A-Za-z])[A-Za-z]{2,}"));
    QStringList found;
    for (const auto& shown : shownTexts(root))
        if (word.match(shown.second).hasMatch())
            found << where(shown.first, shown.second);
    return found;
}

// The room a line editor leaves for its text.
inline int textRoom(QLineEdit* edit)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * 2; // the editor's own margin of 2
}

inline int textRoom(QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    if (button->isFlat())
        option.features |= QStyleOptionButton::Flat;
    int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    if (!button->icon().isNull())
        room -= button->iconSize().width() + 4;
    return room;
}

inline int textRoom(QComboBox* box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.currentText = box->currentText();
    return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
}

// A text broken into lines at a width, as a label or a view lays it out:
// its widest line and the lines' height together.
struct Wrapped
{
    qreal widest = 0;
    qreal height = 0;
};

inline Wrapped wrapped(const QString& text, const QFont& font, int width, QTextOption::WrapMode mode)
{
    Wrapped result;
    QTextLayout layout(text, font);
    QTextOption wrap;
    wrap.setWrapMode(mode);
    layout.setTextOption(wrap);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        result.widest = qMax(result.widest, line.naturalTextWidth());
        result.height += line.height();
    }
    layout.endLayout();
    return result;
}

// The shown single-line texts wider than their room: a label that does not
// wrap, a push button, a line editor, a drop-down field. A text shortened
// with "…" fits.
inline QStringList cutIn(QWidget* root)
{
    QStringList found;
    for (const auto& shown : shownTexts(root)) {
        QWidget* widget = shown.first;
        const QFontMetrics metrics = widget->fontMetrics();
        const int needed = widthOf(metrics, shown.second);
        int room = -1;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (!label->wordWrap())
                room = label->contentsRect().width() - 2 * label->margin() - qMax(label->indent(), 0);
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            room = textRoom(button);
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            room = textRoom(edit);
        } else if (auto* box = qobject_cast<QComboBox*>(widget)) {
            room = textRoom(box);
        }
        if (room >= 0 && needed > room)
            found << where(widget, shown.second) + QStringLiteral(" needs %1 px, has %2").arg(needed).arg(room);
    }
    return found;
}

// The shown widgets that stick out of their parent's rectangle (but what a
// scroll area scrolls).
inline QStringList outsideParent(QWidget* root)
{
    QStringList found;
    forEachShown(root, [&found, root](QWidget* widget) {
        QWidget* parent = widget->parentWidget();
        if (widget == root || !parent || widget->isWindow())
            return;
        // What a scroll area holds may be larger than its view: it scrolls.
        auto* area = qobject_cast<QAbstractScrollArea*>(parent->parentWidget());
        if (area && area->viewport() == parent)
            return;
        if (!parent->rect().contains(widget->geometry()))
            found << where(widget, QString()) + QStringLiteral(" at (%1, %2, %3 x %4) in %5 x %6")
                                                    .arg(widget->x())
                                                    .arg(widget->y())
                                                    .arg(widget->width())
                                                    .arg(widget->height())
                                                    .arg(parent->width())
                                                    .arg(parent->height());
    });
    return found;
}

} // namespace TextFit
