#include "details/GotoPageFrm.h"

#include "InformMsgBox.h"
#include "VQButton.h"
#include "VQLineEdit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>

GotoPageFrm::GotoPageFrm(QWidget* parent)
    : KXFrame(parent)
    , m_edit(new VQLineEdit(QStringLiteral("PageNavigateWdt_gotoPageEdit"), this))
    , m_button(new VQButton(QStringLiteral("PageNavigateWdt_gotoPageBtn"), this))
{
    m_edit->setMaximumWidth(36);
    // Any page number from 1: a bound at the page count would swallow the
    // digits typed past it ("999" with one page left "9"), and a page that
    // does not exist is told of when the box goes.
    auto* validator = new QIntValidator(this);
    validator->setBottom(1);
    m_edit->setValidator(validator);
    // Enter in the box goes to the page as the button does. The box's own
    // returnPressed comes only for a number the validator takes whole, so a
    // page out of range would pass without a word.
    m_edit->installEventFilter(this);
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
    m_pageCount = qMax(0, count);
}

void GotoPageFrm::onGotoPage()
{
    const QString text = m_edit->text();
    bool ok = false;
    const int page = text.toInt(&ok, 10);
    if (ok && page >= 1 && page <= m_pageCount) {
        emit gotoPage(page);
        return;
    }
    // The page shown stays; the box keeps what was typed.
    InformMsgBox::prompt(missingPageText(text, ok ? page : 0), this);
}

QString GotoPageFrm::missingPageText(const QString& typed, int page) const
{
    if (m_pageCount == 0)
        return tr("There are no pages to go to yet.");
    if (typed.trimmed().isEmpty() || page < 1)
        return tr("Enter a page number from 1 to %1.").arg(m_pageCount);
    return tr("Page %1 does not exist. Enter a page number from 1 to %2.").arg(page).arg(m_pageCount);
}

bool GotoPageFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        if (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter) {
            // A held key goes once, not on every repeat.
            if (!press->isAutoRepeat())
                onGotoPage();
            return true;
        }
    }
    return KXFrame::eventFilter(watched, event);
}
