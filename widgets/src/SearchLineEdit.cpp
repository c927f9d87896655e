/*
 * A fixed 252×34 frame holds one FocusLineedit that swaps between the idle and focused search
 * styles. Every text change goes out twice, as searchKey through onTextChanged and directly as
 * searchKeyChanged.
 */
#include "SearchLineEdit.h"

#include "FocusLineedit.h"
#include "SearchFieldStyle.h"

#include <QFont>
#include <QHBoxLayout>

SearchLineEdit::SearchLineEdit(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("SearchFrame"));
    setFixedSize(252, 34);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_lineEdit = new FocusLineedit(this);
    m_lineEdit->setNormalStyleSheet(kxSearchNormalStyleSheet);
    m_lineEdit->setFocusStyleSheet(kxSearchFocusStyleSheet);
    // The name matches the style sheets' QLineEdit#SearchFrame selector; the frame shares the
    // name, but the selector only matches a QLineEdit.
    m_lineEdit->setObjectName(QStringLiteral("SearchFrame"));
    QFont font(QStringLiteral("微软雅黑"), 16);
    font.setBold(true);
    m_lineEdit->setFont(font);
    layout->addWidget(m_lineEdit);

    // Connected before the searchKeyChanged forward, so searchKey is emitted first on each change.
    connect(m_lineEdit, SIGNAL(textChanged(QString)), this, SLOT(onTextChanged(QString)));
    connect(m_lineEdit, SIGNAL(textChanged(QString)), this, SIGNAL(searchKeyChanged(QString)));
    adjustSize();
}

SearchLineEdit::~SearchLineEdit() = default;

void SearchLineEdit::setBackgroundTips(const QString& tips)
{
    m_lineEdit->setPlaceholderText(tips);
}

void SearchLineEdit::clearText()
{
    m_lineEdit->clear();
    // Restores the idle look after the text is gone.
    m_lineEdit->applyNormalStyleSheet();
}

void SearchLineEdit::onTextChanged(const QString& text)
{
    emit searchKey(text);
}

void SearchLineEdit::onClearText()
{
    // Changing the text emits textChanged, so a non-empty field sends searchKey with an empty
    // string.
    m_lineEdit->setText(QString());
}

void SearchLineEdit::onSearchKey()
{
    const QString text = m_lineEdit->text();
    // Unlike onTextChanged, an empty field sends nothing here.
    if (!text.isEmpty())
        emit searchKey(text);
}
