/*
 * Builds a form row that pairs a label with a line edit. The edit's focus, click and text signals
 * are re-emitted as the frame's own, and each setter passes straight through to the edit. The edit
 * is the frame's focus proxy, and resetLineEdit swaps in another edit at the same place in the
 * layout.
 */
#include "LineEditFrm.h"

#include "VQLabel.h"
#include "VQLineEdit.h"
#include "details/FormRowLayout.h"

LineEditFrm::LineEditFrm(const QString& text, QWidget* parent)
    : QFrame(parent)
{
    // Focus that reaches the frame by Tab goes on to the edit through the focus proxy set below.
    setFocusPolicy(Qt::TabFocus);
    m_label = new VQLabel(QStringLiteral("LineEditFrm_Lbl"), this);
    m_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_label->setText(text);

    m_lineEdit = new VQLineEdit(this);
    // The edit starts with a 20-character limit, which setMaxLength can replace.
    m_lineEdit->setMaxLength(20);
    // These string-based connections are resolved at run time. A click counts as focusIn as well.
    connect(m_lineEdit, SIGNAL(focusIn()), this, SIGNAL(focusIn()));
    connect(m_lineEdit, SIGNAL(clicked()), this, SIGNAL(focusIn()));
    connect(m_lineEdit, SIGNAL(textChanged(QString)), this, SIGNAL(textChanged(QString)));
    m_lineEdit->setObjectName(QStringLiteral("LineEditFrm_Edit"));
    // The row's place in a dialog's Tab order is its line edit's.
    m_lineEdit->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_lineEdit);

    m_layout = newFormRowLayout(this);
    m_layout->addWidget(m_label);
    m_layout->addWidget(m_lineEdit);
}

LineEditFrm::~LineEditFrm() = default;

QString LineEditFrm::text() const
{
    return m_lineEdit->text();
}

void LineEditFrm::setText(const QString& text)
{
    m_lineEdit->setText(text);
}

void LineEditFrm::setPlaceholderText(const QString& text)
{
    m_lineEdit->setPlaceholderText(text);
}

void LineEditFrm::setValidator(const QValidator* validator)
{
    m_lineEdit->setValidator(validator);
}

void LineEditFrm::setAlignment(Qt::Alignment alignment)
{
    m_lineEdit->setAlignment(alignment);
}

void LineEditFrm::setReadOnly(bool readOnly)
{
    m_lineEdit->setReadOnly(readOnly);
}

void LineEditFrm::setMaxLength(int length)
{
    m_lineEdit->setMaxLength(length);
}

void LineEditFrm::setEditCursor(const QCursor& cursor)
{
    m_lineEdit->setCursor(cursor);
}

void LineEditFrm::setHasStrongFocus(bool strong)
{
    m_lineEdit->setHasStrongFocus(strong);
}

QLineEdit* LineEditFrm::lineEditor() const
{
    return m_lineEdit;
}

void LineEditFrm::addAttachWdt(QWidget* widget)
{
    m_layout->addWidget(widget);
}

void LineEditFrm::resetLineEdit(VQLineEdit* edit)
{
    if (!edit || edit == m_lineEdit)
        return;
    // The old edit is taken out of the layout and deleted. The new one is owned by the frame and
    // goes in at index 1, right after the label.
    m_layout->removeWidget(m_lineEdit);
    delete m_lineEdit;
    m_lineEdit = edit;
    m_lineEdit->setParent(this);
    m_lineEdit->setObjectName(QStringLiteral("LineEditFrm_Edit"));
    setFocusProxy(m_lineEdit);
    m_layout->insertWidget(1, m_lineEdit);
}
