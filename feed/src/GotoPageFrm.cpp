#include "details/GotoPageFrm.h"

#include "VQButton.h"
#include "VQLineEdit.h"

#include <QHBoxLayout>
#include <QIntValidator>

GotoPageFrm::GotoPageFrm(QWidget* parent)
    : KXFrame(parent)
    , m_edit(new VQLineEdit(QStringLiteral("PageNavigateWdt_gotoPageEdit"), this))
    , m_validator(new QIntValidator(this))
    , m_button(new VQButton(QStringLiteral("PageNavigateWdt_gotoPageBtn"), this))
{
    m_edit->setMaximumWidth(36);
    m_validator->setBottom(1);
    m_edit->setValidator(m_validator);
    // As wide as its text and the style sheet's padding ask: a fixed 40
    // pixels left the text no room at its sides.
    m_button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_button->setText(tr("Go to"));
    connect(m_button, &QPushButton::clicked, this, &GotoPageFrm::onGotoPage);

    // As wide as the box and the button: they join, with no room between.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit);
    layout->addWidget(m_button);
}

void GotoPageFrm::setPageCount(int count)
{
    m_validator->setRange(1, count);
}

void GotoPageFrm::onGotoPage()
{
    const QString text = m_edit->text();
    if (text.isEmpty())
        return;
    bool ok = false;
    const int page = text.toInt(&ok, 10);
    if (ok && page > 0)
        emit gotoPage(page);
}
