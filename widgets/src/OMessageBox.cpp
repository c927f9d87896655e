/*
 * A dialog for messages in two forms: a titled box with read-only text and yes/no buttons that
 * accept and reject, or a title-less box with an error picture beside a message. The widgets live
 * in Parts; each constructor fills only the ones its form uses, and the setters skip the null
 * ones. The no button is shown only when it has text, and showEvent hands both buttons to
 * focusDefaultButton.
 */
#include "OMessageBox.h"

#include "DlgTitleBar.h"
#include "PictureLabel.h"
#include "VQButton.h"
#include "DefaultButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

// Pointers stay null in a box whose form does not build them, which is why every setter checks
// before use.
struct OMessageBox::Parts {
    QVBoxLayout* layout = nullptr;
#ifndef OQTUTILS_BUILD
    QHBoxLayout* buttonRow = nullptr;
#endif
    QPlainTextEdit* text = nullptr;
    VQButton* yes = nullptr;
    VQButton* no = nullptr;
    QHBoxLayout* pictureRow = nullptr;
};

namespace {

#ifndef OQTUTILS_BUILD
constexpr int kButtonWidth = 150;
#endif
constexpr int kButtonHeight = 30;

VQButton* makeButton(VQButton::ButtonType type, const QString& text, QWidget* parent)
{
    auto* button = new VQButton(type, parent);
    button->setText(text);
#ifndef OQTUTILS_BUILD
    button->setMinimumWidth(kButtonWidth);
    button->setMaximumWidth(kButtonWidth);
#endif
    button->setMinimumHeight(kButtonHeight);
    return button;
}

} // namespace

OMessageBox::OMessageBox(const QString& title, const QString& message, const QString& yesText,
                         const QString& noText, QWidget* parent)
    : VQDialog(title, parent)
    , m_parts(new Parts)
{
    // Builds the text form before sizing, so adjustSize measures the finished layout.
    buildTextContent(title, message, yesText, noText);
    setMinimumSize(400, 250);
    adjustSize();
}

OMessageBox::OMessageBox(const QString& title, const QString& message, QWidget* parent)
    : OMessageBox(title, message, tr("Yes"), tr("No"), parent)
{
}

OMessageBox::OMessageBox(const QString& message, QWidget* parent)
    : VQDialog(parent)
    , m_parts(new Parts)
{
    buildPictureContent(message);
    // The picture form has no title, so the title bar is hidden.
    titlebar()->hide();
    adjustSize();
}

#ifndef OQTUTILS_BUILD
// Builds no content; every Parts pointer stays null, so the setters do nothing.
OMessageBox::OMessageBox(QWidget* parent)
    : VQDialog(parent)
    , m_parts(new Parts)
{
}
#endif

OMessageBox::~OMessageBox() = default;

void OMessageBox::buildTextContent(const QString& title, const QString& message, const QString& yesText,
                                   const QString& noText)
{
    setTitleTxt(title);

    m_parts->text = new QPlainTextEdit(this);
    m_parts->text->setReadOnly(true);
    m_parts->text->setObjectName(QStringLiteral("OMessageBox_msgTextEdit"));
    m_parts->text->setPlainText(message);

    m_parts->yes = makeButton(VQButton::DialogBlue, yesText, this);
    connect(m_parts->yes, &QPushButton::clicked, this, &QDialog::accept);
    m_parts->no = makeButton(VQButton::DialogWhite, noText, this);
    connect(m_parts->no, &QPushButton::clicked, this, &QDialog::reject);

#ifndef OQTUTILS_BUILD
    m_parts->buttonRow = new QHBoxLayout;
    m_parts->buttonRow->setSpacing(15);
    m_parts->buttonRow->addWidget(m_parts->yes);
    // The stretch pushes the two buttons apart only when both have text; otherwise they sit side
    // by side.
    if (!yesText.isEmpty() && !noText.isEmpty())
        m_parts->buttonRow->addStretch();
    m_parts->buttonRow->addWidget(m_parts->no);

    m_parts->layout = new QVBoxLayout;
    m_parts->layout->setContentsMargins(20, 20, 20, 20);
    m_parts->layout->addWidget(m_parts->text);
    m_parts->layout->addLayout(m_parts->buttonRow);
#else
    // The older build stacks the text and both buttons in one column.
    m_parts->layout = new QVBoxLayout;
    m_parts->layout->setContentsMargins(20, 20, 20, 20);
    m_parts->layout->setSpacing(15);
    m_parts->layout->addWidget(m_parts->text);
    m_parts->layout->addWidget(m_parts->yes);
    m_parts->layout->addWidget(m_parts->no);
#endif
    addSubLayout(m_parts->layout);

    // An empty no text hides the button, leaving a one-button box.
    m_parts->no->setVisible(!noText.isEmpty());
}

void OMessageBox::buildPictureContent(const QString& message)
{
    m_parts->pictureRow = new QHBoxLayout;
    m_parts->pictureRow->setContentsMargins(0, 10, 0, 30);
    m_parts->pictureRow->setSpacing(20);
    m_parts->pictureRow->addStretch();

    auto* messageLabel = new QLabel(this);
    messageLabel->setScaledContents(true);
    messageLabel->setObjectName(QStringLiteral("OMessageBox_messageLabel"));

    // Picture and text are parented to messageLabel, which holds the row and goes into the dialog
    // as one widget.
    auto* picture = new PictureLabel(QStringLiteral("OMessageBox_pictureLabel"), messageLabel);
    picture->setFilePixmap(QStringLiteral(":/png/Resources/images/error.png"));
    m_parts->pictureRow->addWidget(picture);

    auto* text = new QLabel(messageLabel);
    text->setObjectName(QStringLiteral("OMessageBox_textLabel"));
    text->setText(message);
    m_parts->pictureRow->addWidget(text);

    m_parts->pictureRow->addStretch();
    messageLabel->setLayout(m_parts->pictureRow);
    addSubWidget(messageLabel);
}

void OMessageBox::setYesText(const QString& text)
{
    if (m_parts->yes)
        m_parts->yes->setText(text);
}

void OMessageBox::setMessage(const QString& message)
{
    if (m_parts->text)
        m_parts->text->setPlainText(message);
}

void OMessageBox::setNoBtnVisible(bool visible)
{
    if (m_parts->no)
        m_parts->no->setVisible(visible);
}

void OMessageBox::setNoText(const QString& text)
{
    if (!m_parts->no)
        return;
    m_parts->no->setText(text);
    // Setting the no text also shows or hides the button by whether that text is empty.
    m_parts->no->setVisible(!text.isEmpty());
}

VQButton* OMessageBox::getYesButton() const
{
    return m_parts->yes;
}

void OMessageBox::showEvent(QShowEvent* event)
{
    VQDialog::showEvent(event);
    // Called on every show, so the focus choice is made again each time the box appears.
    focusDefaultButton({m_parts->yes, m_parts->no});
}

#ifndef OQTUTILS_BUILD
int OMessageBox::promptMsgBox(const QString& title, const QString& message, QWidget* parent)
{
    // On the heap: a parent deleted while the box runs takes the box with it.
    QPointer<OMessageBox> box = new OMessageBox(title, message, parent);
    const int result = box->exec();
    // If the parent was deleted during exec, the QPointer is null and deleting it does nothing.
    delete box.data();
    return result;
}
#endif
