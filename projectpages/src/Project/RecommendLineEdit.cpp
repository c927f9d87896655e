/*
 * A line edit that searches projects by name as the user types and shows the matches in a popup
 * list. textChanged feeds onTextChanged, which runs suggest; suggest fills m_results through the
 * storager, and each list item carries its index into m_results. A click on an item opens
 * ProjectViewDlg on that result. m_busy and m_changed keep re-entrant text changes from replacing
 * m_results while a search or dialog is using it, and every result is released before being
 * dropped.
 */
#include "Project/RecommendLineEdit.h"

#include "ElideText.h"
#include "IPrjDataStorager.h"
#include "IProjectInfo.h"
#include "Project/ProjectViewDlg.h"
#include "Project/ServerText.h"
#include "ProjectStoragers.h"
#include "RecommendListFrm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextDocument>

RecommendLineEdit::RecommendLineEdit(QWidget* parent)
    : VQLineEdit(parent)
    , m_list(new RecommendListFrm(nullptr))
{
    m_list->hide();
    connect(this, &QLineEdit::textChanged, this, &RecommendLineEdit::onTextChanged);
    connect(m_list, &RecommendListFrm::itemClicked, this, &RecommendLineEdit::onItemClicked);
    connect(this, &VQLineEdit::focusOut, this, &RecommendLineEdit::onFocusOut);
    connect(this, &VQLineEdit::focusIn, this, &RecommendLineEdit::onFocusIn);
}

RecommendLineEdit::~RecommendLineEdit()
{
    // The popup parent may have taken the list along already.
    delete m_list.data();
    releaseResults();
}

void RecommendLineEdit::setPopupParent(QWidget* parent)
{
    m_popupParent = parent;
    m_list->setParent(parent);
    m_list->hide();
}

void RecommendLineEdit::onTextChanged(QString text)
{
    if (m_busy) {
        m_changed = true;
        return;
    }
    m_busy = true;
    // Changes that arrive during a search only set m_changed; the loop then searches the current
    // text. If "abcdefg" becomes "abcdefgh" during the first search, the second pass searches
    // "abcdefgh", and any texts in between are never searched.
    do {
        m_changed = false;
        suggest(text);
        text = this->text();
    } while (m_changed);
    m_busy = false;
}

void RecommendLineEdit::suggest(const QString& text)
{
    // Short text only hides the list; earlier results stay held until the next search or
    // destruction.
    if (text.size() < minSearchLength) {
        m_list->hide();
        return;
    }
    releaseResults();
    if (!prjDataStorager().searchProjects(text, m_results) || m_results.isEmpty()) {
        m_list->hide();
        return;
    }
    if (m_changed) // a newer text is searched next
        return;
    m_list->resetItemList();
    // Each item's data is its index into m_results, which onItemClicked checks. A name over 13
    // characters shows its first 13 plus "...", with the full name passed as plain-text html.
    for (int i = 0; i < m_results.size() && i < maxSuggestions; ++i) {
        const QString plain = plainServerText(m_results.at(i)->name());
        if (characterCount(plain) > maxRowLength)
            m_list->addItem(leftCharacters(plain, maxRowLength) + QStringLiteral("..."),
                            Qt::convertFromPlainText(plain, Qt::WhiteSpaceNoWrap), m_results.at(i)->memberCount(), i);
        else
            m_list->addItem(plain, QString(), m_results.at(i)->memberCount(), i);
    }
    showList();
}

void RecommendLineEdit::showList()
{
    m_list->adjustSize();
    // The list goes 14 pixels below the field's bottom, mapped into the popup parent when one is
    // set, otherwise placed in global coordinates.
    const QPoint below = mapToGlobal(QPoint(0, height() + 14));
    m_list->move(m_popupParent ? m_popupParent->mapFromGlobal(below) : below);
    m_list->show();
    m_list->raise();
}

void RecommendLineEdit::onItemClicked(QVariant data)
{
    bool isIndex = false;
    const int index = data.toInt(&isIndex);
    // A click while busy is dropped, so a running search or an open dialog never sees m_results
    // change underneath it.
    if (!isIndex || index < 0 || index >= m_results.size() || m_busy)
        return;
    m_list->clearFocus();
    clearFocus();
    // While the dialog runs, text changes only mark m_changed; they are searched once it closes.
    m_busy = true;
    {
        ProjectViewDlg view(m_results.at(index), false, parentWidget() ? parentWidget()->parentWidget() : nullptr);
        view.exec();
    }
    m_busy = false;
    if (m_changed)
        onTextChanged(text());
}

void RecommendLineEdit::onFocusIn()
{
    onTextChanged(text());
}

void RecommendLineEdit::onFocusOut()
{
    // Focus moving into the list, for example through the Down key, keeps it open.
    if (!listHasFocus())
        m_list->hide();
}

bool RecommendLineEdit::listHasFocus() const
{
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == m_list || m_list->isAncestorOf(focus));
}

void RecommendLineEdit::keyPressEvent(QKeyEvent* event)
{
    VQLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Down)
        m_list->setFocus();
}

void RecommendLineEdit::focusInEvent(QFocusEvent* event)
{
    VQLineEdit::focusInEvent(event);
    // focusIn is emitted only after a real loss of focus, so extra focus-in events do not start
    // another search.
    if (m_focusLost) {
        emit focusIn();
        m_focusLost = false;
    }
}

void RecommendLineEdit::focusOutEvent(QFocusEvent* event)
{
    VQLineEdit::focusOutEvent(event);
    emit focusOut();
    m_focusLost = true;
}

void RecommendLineEdit::releaseResults()
{
    for (IProjectInfo* project : qAsConst(m_results))
        project->release();
    m_results.clear();
}
