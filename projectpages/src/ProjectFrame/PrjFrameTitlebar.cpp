/*
 * Builds the bar over an open project, laid out left to right: a back button, a "|" separator and
 * the project's name. Clicks on the button are forwarded as backToHome. setProjectName() passes
 * the name through neutralisedText() into the plain-text label.
 */
#include "ProjectFrame/PrjFrameTitlebar.h"

#include "HNsNmLayout.h"
#include "NeutralisedText.h"
#include "VQButton.h"
#include "VQLabel.h"

PrjFrameTitlebar::PrjFrameTitlebar(QWidget* parent)
    : QFrame(parent)
    , m_back(new VQButton(QStringLiteral("PrjFrameTitlebar_backWelcome"), this))
    , m_name(new VQLabel(QStringLiteral("PrjFrameTitlebar_m_prjNameLabel"), this))
{
    setObjectName(QStringLiteral("PrjFrameTitlebar"));
    m_back->setCursor(Qt::PointingHandCursor);
    auto* separator = new VQLabel(QStringLiteral("PrjFrameTitlebar_prjIconLabel"), this);
    separator->setText(QStringLiteral("|"));
    // Project names come from the server: shown as they are, never as markup.
    m_name->setTextFormat(Qt::PlainText);

    auto* layout = new HNsNmLayout(this);
    layout->addWidget(m_back);
    layout->addWidget(separator);
    layout->addWidget(m_name);
    layout->setSpacing(15);
    // The stretch after the name keeps the three widgets packed at the left edge.
    layout->addStretch();
    layout->setContentsMargins(15, 0, 0, 0);

    connect(m_back, &QPushButton::clicked, this, &PrjFrameTitlebar::backToHome);
}

void PrjFrameTitlebar::setProjectName(const QString& name)
{
    m_name->setText(neutralisedText(name));
}
