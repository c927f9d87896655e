/*
 * Paints a plain-text editor one block at a time, drawing each visible block's background, its
 * selections and its caret, and showing a placeholder in place of an empty document's text. For
 * each block, blockSelections turns the paint context's selections into block-relative ranges, the
 * caret is drawn next, and the text or placeholder comes last. followCaret runs just before the
 * caret is drawn: it clears the placeholder while the caret is past the start of its block and
 * puts it back at position 0 or before. m_savedPlaceholder holds the text while it is cleared.
 */
#include "KXPlainTextEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

namespace {

void fillBackground(QPainter* painter, const QRectF& rect, const QBrush& brush)
{
    // The save and restore keep this brush origin from leaking into the rest of paintEvent, which
    // set its own origin for wavy underlines.
    painter->save();
    // Only non-gradient brushes get their origin moved to the rectangle's corner, so a pattern or
    // texture starts at the block's top-left; gradient brushes keep their own coordinates.
    if (brush.style() < Qt::LinearGradientPattern || brush.style() > Qt::ConicalGradientPattern)
        painter->setBrushOrigin(rect.topLeft());
    painter->fillRect(rect, brush);
    painter->restore();
}

// The selections of the paint context that touch the block, in block
// positions; a full-width selection without a selected range covers the line
// of its cursor.
QVector<QTextLayout::FormatRange> blockSelections(const QAbstractTextDocumentLayout::PaintContext& context,
                                                  const QTextBlock& block)
{
    QVector<QTextLayout::FormatRange> selections;
    const int blockPos = block.position();
    const int blockLength = block.length();
    for (const auto& range : context.selections) {
        // Document positions become block-relative. For a block at 100 of length 20, a selection
        // 95..105 gives start -5 and end 5; this passes the overlap test (-5 < 20, 5 > 0) and
        // yields start -5, length 10.
        const int start = range.cursor.selectionStart() - blockPos;
        const int end = range.cursor.selectionEnd() - blockPos;
        if (start < blockLength && end > 0 && end > start) {
            QTextLayout::FormatRange selected;
            selected.start = start;
            selected.length = end - start;
            selected.format = range.format;
            selections.append(selected);
        } else if (!range.cursor.hasSelection() && range.format.hasProperty(QTextFormat::FullWidthSelection)
                   && block.contains(range.cursor.position())) {
            const QTextLine line = block.layout()->lineForTextPosition(range.cursor.position() - blockPos);
            QTextLayout::FormatRange selected;
            selected.start = line.textStart();
            selected.length = line.textLength();
            // A block's length counts its trailing separator, so a line ending at blockLength - 1
            // is the block's last line and the range grows by one to cover the break. For "abc"
            // (length 4) on one line: 0 + 3 == 3, so the length becomes 4.
            if (selected.start + selected.length == blockLength - 1)
                ++selected.length; // the line break
            selected.format = range.format;
            selections.append(selected);
        }
    }
    return selections;
}

} // namespace

KXPlainTextEdit::KXPlainTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
}

void KXPlainTextEdit::followCaret(int caretInBlock)
{
    // A caret at or before the block start brings back the saved placeholder, but only if nothing
    // else has set one since.
    if (caretInBlock <= 0) {
        if (!m_savedPlaceholder.isEmpty() && placeholderText().isEmpty())
            setPlaceholderText(m_savedPlaceholder);
        return;
    }
    // The text is saved before it is cleared on the next lines, so the branch above can restore
    // it.
    if (m_savedPlaceholder.isEmpty() && !placeholderText().isEmpty())
        m_savedPlaceholder = placeholderText();
    if (!placeholderText().isEmpty())
        setPlaceholderText(QString());
}

// The painting of the toolkit's plain-text editor, with the caret drawn before
// the block's text so that the placeholder can follow it.
void KXPlainTextEdit::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    QPointF offset(contentOffset());
    QRect exposed = event->rect();
    const QRect viewportRect = viewport()->rect();
    const bool editable = !isReadOnly();
    QTextBlock block = firstVisibleBlock();
    // The document's width lets backgrounds and the clip reach past the viewport when the content
    // is wider.
    const qreal maximumWidth = document()->documentLayout()->documentSize().width();

    // Wavy underlines start where the text starts.
    painter.setBrushOrigin(offset);

    // Keep the right margin clean of full-width selections.
    const int maxX = int(offset.x() + qMax(qreal(viewportRect.width()), maximumWidth) - document()->documentMargin());
    // The right clip edge is the wider of viewport and document, minus the margin. With offset x
    // 0, viewport 400, document 300 and margin 4, maxX is 396.
    exposed.setRight(qMin(exposed.right(), maxX));
    painter.setClipRect(exposed);

    const QAbstractTextDocumentLayout::PaintContext context = getPaintContext();
    painter.setPen(context.palette.text().color());

    while (block.isValid()) {
        const QRectF r = blockBoundingRect(block).translated(offset);
        QTextLayout* layout = block.layout();
        // A hidden block still moves the offset by its rectangle's height, so the blocks below it
        // keep their places.
        if (!block.isVisible()) {
            offset.ry() += r.height();
            block = block.next();
            continue;
        }

        // Only blocks that overlap the exposed rectangle are painted; every block still advances
        // the offset at the end of the loop.
        if (r.bottom() >= exposed.top() && r.top() <= exposed.bottom()) {
            const QBrush background = block.blockFormat().background();
            if (background != Qt::NoBrush) {
                QRectF contentsRect = r;
                contentsRect.setWidth(qMax(r.width(), maximumWidth));
                fillBackground(&painter, contentsRect, background);
            }

            QVector<QTextLayout::FormatRange> selections = blockSelections(context, block);
            const int blockPos = block.position();
            const int blockLength = block.length();
            // The caret belongs to this block when the cursor lies in [blockPos, blockPos +
            // blockLength). With blockPos 10 and length 5, that is positions 10 to 14.
            const bool drawCaret = (editable || (textInteractionFlags() & Qt::TextSelectableByKeyboard))
                                   && context.cursorPosition >= blockPos
                                   && context.cursorPosition < blockPos + blockLength;
            bool drawCaretAsBlock = drawCaret && overwriteMode();
            if (drawCaretAsBlock) {
                // In overwrite mode the caret is a one-character inverted range. At the separator
                // position (14 in the example above) there is no character to cover, so a line
                // caret is drawn instead.
                if (context.cursorPosition == blockPos + blockLength - 1) {
                    drawCaretAsBlock = false;
                } else {
                    QTextLayout::FormatRange caretBlock;
                    caretBlock.start = context.cursorPosition - blockPos;
                    caretBlock.length = 1;
                    caretBlock.format.setForeground(palette().base());
                    caretBlock.format.setBackground(palette().text());
                    selections.append(caretBlock);
                }
            }

            if ((drawCaret && !drawCaretAsBlock)
                || (editable && context.cursorPosition < -1 && !layout->preeditAreaText().isEmpty())) {
                int caret = context.cursorPosition;
                if (caret < -1)
                    caret = layout->preeditAreaPosition() - (caret + 2);
                else
                    caret -= blockPos;
                // followCaret must run before the check below, so the placeholder is already
                // cleared or restored for this very paint.
                followCaret(caret);
                layout->drawCursor(&painter, offset, caret, cursorWidth());
            }

            // An empty document shows the placeholder at half-alpha text colour, indented by the
            // document margin, in place of the block's layout.
            if (!placeholderText().isEmpty() && document()->isEmpty()) {
                QColor color = palette().text().color();
                color.setAlpha(128);
                painter.setPen(color);
                const int margin = int(document()->documentMargin());
                painter.drawText(r.adjusted(margin, 0, 0, 0), Qt::AlignTop | Qt::TextWordWrap, placeholderText());
            } else {
                layout->draw(&painter, offset, selections, exposed);
            }
        }

        offset.ry() += r.height();
        // The loop stops once the offset passes the viewport bottom. The block is then still
        // valid, which skips the trailing fill below.
        if (offset.y() > viewportRect.height())
            break;
        block = block.next();
    }

    // After the last block, the strip below the text is filled with the window colour, but only
    // when the background is visible and the view either centres on scroll or cannot scroll
    // vertically.
    if (backgroundVisible() && !block.isValid() && offset.y() <= exposed.bottom()
        && (centerOnScroll() || verticalScrollBar()->maximum() == verticalScrollBar()->minimum())) {
        painter.fillRect(QRect(QPoint(exposed.left(), int(offset.y())), exposed.bottomRight()), palette().window());
    }
}
