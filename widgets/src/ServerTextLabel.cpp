#include "ServerTextLabel.h"

#include "ElideText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QTextDocument>

namespace {

const QString kLineDots = QStringLiteral("...");

// One line of text: its line breaks become spaces.
QString onOneLine(QString text)
{
    for (QChar& character : text) {
        if (character == QLatin1Char('\n') || character == QLatin1Char('\r') || character == QChar::LineSeparator
            || character == QChar::ParagraphSeparator)
            character = QLatin1Char(' ');
    }
    return text;
}

} // namespace

ServerTextLabel::ServerTextLabel(Shape shape, const QString& objectName, QWidget* parent)
    : VQLabel(objectName, parent)
    , m_shape(shape)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(shape == Wrapped);
}

void ServerTextLabel::setServerText(const QString& text, const QString& tip)
{
    m_text = cutText(text, kMaxCharacters);
    m_tip = tip;
    if (m_shape == Wrapped) {
        setText(wrappableText(m_text, kMaxCharacters, kLongestRun));
        setToolTip(tip.isEmpty() ? QString() : Qt::convertFromPlainText(tip, Qt::WhiteSpaceNormal));
        return;
    }
    m_line = onOneLine(m_text);
    m_lineWidth = -1;
    showLine();
    // The room stays, the wish changes.
    updateGeometry();
}

void ServerTextLabel::showLine()
{
    // Until a layout gives it its width the label has none to cut to.
    const QString shown = testAttribute(Qt::WA_Resized) ? elideLine(m_line, this, textRoom(), m_dotsWidth) : m_line;
    setText(shown);
    QString tip = m_tip;
    if (tip.isEmpty() && shown != m_line)
        tip = m_text;
    // A tip takes what looks like markup as markup: the text shows as it is,
    // and a long one wraps at the tip's width.
    setToolTip(tip.isEmpty() ? QString()
                             : Qt::convertFromPlainText(wrappableText(tip, kMaxCharacters, kLongestRun),
                                                        Qt::WhiteSpaceNormal));
}

int ServerTextLabel::edgeWidth() const
{
    const QMargins margins = contentsMargins();
    return margins.left() + margins.right() + 2 * margin() + qMax(indent(), 0);
}

int ServerTextLabel::textRoom() const
{
    return width() - edgeWidth();
}

QSize ServerTextLabel::sizeHint() const
{
    QSize hint = VQLabel::sizeHint();
    if (m_shape == Wrapped) {
        // Laid out once, the label knows its width: it wishes for the width
        // it has and the height the text takes there. A layout takes the
        // height of its words at the width of its wishes, and the label would
        // wish for the width it would pick, mostly not the one it has.
        if (testAttribute(Qt::WA_Resized) && width() > 0)
            hint = QSize(width(), heightForWidth(width()));
        return hint;
    }
    hint.setWidth(hint.width() - fontMetrics().horizontalAdvance(text()) + lineWidth());
    return hint;
}

int ServerTextLabel::lineWidth() const
{
    if (m_lineWidth < 0)
        m_lineWidth = fontMetrics().horizontalAdvance(m_line);
    return m_lineWidth;
}

QSize ServerTextLabel::minimumSizeHint() const
{
    QSize least = VQLabel::minimumSizeHint();
    if (m_shape == OneLine)
        least.setWidth(qMin(least.width(), edgeWidth() + fontMetrics().horizontalAdvance(kLineDots)));
    return least;
}

void ServerTextLabel::resizeEvent(QResizeEvent* event)
{
    VQLabel::resizeEvent(event);
    if (event->size().width() == event->oldSize().width())
        return;
    if (m_shape == OneLine)
        showLine();
    else
        updateGeometry();
}

void ServerTextLabel::changeEvent(QEvent* event)
{
    VQLabel::changeEvent(event);
    if (event->type() != QEvent::FontChange && event->type() != QEvent::StyleChange)
        return;
    m_dotsWidth = -1;
    m_lineWidth = -1;
    if (m_shape == OneLine)
        showLine();
    updateGeometry();
}
