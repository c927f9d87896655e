/*
 * Shows a record's text as a word-wrapped label, created on first need and removed again when the
 * text becomes empty.
 */
#include "details/PlainTextWdt.h"

#include "VQLabel.h"

PlainTextWdt::PlainTextWdt(const QVariantHash& content, QWidget* parent)
    : AbsContentWdt(content, parent)
{
    initLayout();
}

void PlainTextWdt::initContent()
{
    const QString text = m_content.value(QStringLiteral("text")).toString();
    if (text.isEmpty()) {
        if (m_textLabel) {
            removeContentWidget(m_textLabel);
            delete m_textLabel;
            m_textLabel = nullptr;
        }
        return;
    }
    if (!m_textLabel) {
        m_textLabel = new VQLabel(QStringLiteral("PlainTextWdt_Label"), this);
        // The text is rendered as rich text, so markup in it is interpreted rather than escaped.
        m_textLabel->setTextFormat(Qt::RichText);
        m_textLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        m_textLabel->setWordWrap(true);
        addContentWidget(m_textLabel);
    }
    m_textLabel->setText(text);
}
