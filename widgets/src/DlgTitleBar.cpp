/*
 * A fixed-height title bar laid out as title, stretch and close button. A back button, an icon and
 * a minimize button can be added at the ends, and close and back clicks are re-emitted as
 * closeSignal and back.
 */
#include "DlgTitleBar.h"

#include "VQButton.h"
#include "VQLabel.h"

#include <QHBoxLayout>

DlgTitleBar::DlgTitleBar(QWidget* parent)
    : DlgTitleBar(QString(), parent)
{
}

DlgTitleBar::DlgTitleBar(const QString& title, QWidget* parent)
    : QFrame(parent)
    , m_layout(new QHBoxLayout(this))
    , m_title(new VQLabel(QStringLiteral("DlgTitleBar_Lbl"), this))
    , m_close(new VQButton(QStringLiteral("close"), this))
{
    setFixedHeight(kHeight);
    m_layout->setContentsMargins(15, 10, 15, 10);
    m_title->setText(title);
    m_close->setFocusPolicy(Qt::NoFocus);
    connect(m_close, &QPushButton::clicked, this, &DlgTitleBar::closeSignal);
    m_layout->addWidget(m_title);
    m_layout->addStretch(0);
    m_layout->addWidget(m_close);
}

void DlgTitleBar::setTitleTxt(const QString& title)
{
    m_title->setText(title);
}

void DlgTitleBar::addBackButton()
{
    // The back button is made once, so repeated calls and setBackButtonVisible share it.
    if (m_back)
        return;
    m_back = new VQButton(QStringLiteral("DlgTitleBar_backBtn"), this);
    connect(m_back, &QPushButton::clicked, this, &DlgTitleBar::back);
    m_layout->insertWidget(0, m_back);
}

void DlgTitleBar::setBackButtonVisible(bool visible)
{
    addBackButton();
    m_back->setVisible(visible);
}

void DlgTitleBar::addIcon()
{
    // Each call adds another icon at the very front, ahead of any back button already added.
    m_layout->insertWidget(0, new VQLabel(QStringLiteral("VQTitlebar_icon"), this));
}

void DlgTitleBar::addMinButton()
{
    auto* minimize = new VQButton(QStringLiteral("VQTitlebar_minimize"), this);
    // Goes just before the close button, wherever other widgets were inserted.
    m_layout->insertWidget(m_layout->indexOf(m_close), minimize);
    // Minimizing is wired to the parent present at call time; a bar without a parent gets a button
    // that does nothing.
    if (QWidget* window = parentWidget())
        connect(minimize, &QPushButton::clicked, window, &QWidget::showMinimized);
}
