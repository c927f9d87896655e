/*
 * Lets the user pick a job's members from a grid of buttons, three per row, below a title row
 * showing the job type. The buttons are radio buttons in single mode and check boxes otherwise.
 * Outside OQTUTILS_BUILD the class is itself a QVBoxLayout; in that build it is a QFrame holding
 * one. m_names maps each uid to its original name, and each button keeps its uid in a "uid"
 * property, which the getters read back. Radio clicks come out as userSelected, and onUserSelected
 * checks the radio for a given uid.
 */
#include "MemberJobEditFrm.h"

#include "ButtonText.h"
#include "ElideText.h"
#include "NeutralisedText.h"
#include "VQLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

constexpr int kButtonsPerRow = 3;
constexpr int kLongestWholeName = 8;
constexpr int kShortenedLength = 5;

} // namespace

MemberJobEditFrm::MemberJobEditFrm(bool single, const QString& jobType, QWidget* parent)
#ifndef OQTUTILS_BUILD
    : QVBoxLayout()
#else
    : QFrame(parent)
#endif
    , m_single(single)
    , m_titleRow(new QHBoxLayout)
    , m_grid(new QGridLayout)
    , m_jobLabel(new VQLabel(QStringLiteral("MemberJobEditFrm_Lbl"), nullptr))
{
#ifndef OQTUTILS_BUILD
    // The layout installs itself only on a parent that has none; otherwise the caller must add it
    // somewhere.
    if (parent && !parent->layout())
        parent->setLayout(this);
#else
    // The new layout becomes the frame's layout(), which mainLayout casts back.
    new QVBoxLayout(this);
#endif
    QVBoxLayout* layout = mainLayout();
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 0);
    m_titleRow->setSpacing(0);
    m_titleRow->setContentsMargins(0, 0, 0, 0);
    // Job types and names come from the project: shown as text, never as markup.
    m_jobLabel->setTextFormat(Qt::PlainText);
    m_jobLabel->setText(jobType);
    m_titleRow->addWidget(m_jobLabel);
    m_titleRow->addStretch();
    m_grid->setSpacing(10);
    m_grid->setVerticalSpacing(10);
    layout->addLayout(m_titleRow);
    layout->addLayout(m_grid);
}

MemberJobEditFrm::~MemberJobEditFrm()
{
    // The label and the buttons belong to the widget the layout sits on, which
    // may outlive the layout: they go with it.
    delete m_jobLabel;
    qDeleteAll(m_checkBoxes);
    qDeleteAll(m_radioButtons);
    delete m_titleRow;
    delete m_grid;
}

QVBoxLayout* MemberJobEditFrm::mainLayout()
{
#ifndef OQTUTILS_BUILD
    return this;
#else
    return static_cast<QVBoxLayout*>(layout());
#endif
}

void MemberJobEditFrm::setJobType(const QString& jobType)
{
    m_jobLabel->setText(jobType);
}

QString MemberJobEditFrm::getJobType() const
{
    return m_jobLabel->text();
}

QString MemberJobEditFrm::getNameToDisplay(const QString& name)
{
    const QString shown = neutralisedText(name);
    // A name longer than 8 characters is cut to 5 plus "...": a 10-character name shows as its
    // first 5 characters followed by "...".
    if (characterCount(shown) > kLongestWholeName)
        return leftCharacters(shown, kShortenedLength) + QStringLiteral("...");
    return shown;
}

void MemberJobEditFrm::addUser(const QString& uid, const QString& name, bool checked)
{
    // A user with an empty uid or name, or with a uid already present, is ignored.
    if (uid.isEmpty() || name.isEmpty() || m_names.contains(uid))
        return;
    const QString shown = getNameToDisplay(name);
    QAbstractButton* button = nullptr;
    if (m_single) {
        auto* radio = new QRadioButton(literalButtonText(shown));
        // Only radio clicks are forwarded; check boxes are read only when the getters are called.
        connect(radio, &QRadioButton::clicked, this, &MemberJobEditFrm::onRadioClicked);
        m_radioButtons.append(radio);
        button = radio;
    } else {
        auto* box = new QCheckBox(literalButtonText(shown));
        // The checked flag applies to check boxes only; radio buttons always start unchecked.
        if (checked)
            box->setChecked(true);
        m_checkBoxes.append(box);
        button = box;
    }
    const QString whole = neutralisedText(name);
    // The full name goes into the tooltip only when the label was shortened. It is converted as
    // plain text and does not wrap.
    if (shown != whole)
        button->setToolTip(Qt::convertFromPlainText(whole, Qt::WhiteSpaceNoWrap));
    button->setObjectName(QStringLiteral("MemberJobEditFrm_Member"));
    button->setProperty("uid", uid);
    m_names.insert(uid, name);

    // The column is the count mod 3, and the row advances after every third button. The fourth
    // user (count 3) goes to row 1, column 0.
    m_grid->addWidget(button, m_row, m_count % kButtonsPerRow, Qt::AlignLeft | Qt::AlignVCenter);
    ++m_count;
    if (m_count % kButtonsPerRow == 0)
        ++m_row;
}

void MemberJobEditFrm::setUserList(const QHash<QString, QString>& users)
{
    // The grid is rebuilt with every user unchecked, in QHash iteration order, which is not
    // sorted.
    clearUserList();
    for (auto it = users.cbegin(); it != users.cend(); ++it)
        addUser(it.key(), it.value(), false);
}

void MemberJobEditFrm::clearUserList()
{
    // The buttons are deleted and both counters reset, so the next user starts again at row 0,
    // column 0.
    for (QCheckBox* box : qAsConst(m_checkBoxes)) {
        m_grid->removeWidget(box);
        delete box;
    }
    for (QRadioButton* radio : qAsConst(m_radioButtons)) {
        m_grid->removeWidget(radio);
        delete radio;
    }
    m_checkBoxes.clear();
    m_radioButtons.clear();
    m_names.clear();
    m_row = 0;
    m_count = 0;
}

QStringList MemberJobEditFrm::getSelectUsers() const
{
    QStringList ids;
    // Single mode yields at most one uid, that of the first checked radio.
    if (m_single) {
        for (const QRadioButton* radio : m_radioButtons)
            if (radio->isChecked()) {
                ids << radio->property("uid").toString();
                break;
            }
        return ids;
    }
    for (const QCheckBox* box : m_checkBoxes)
        if (box->isChecked())
            ids << box->property("uid").toString();
    return ids;
}

QHash<QString, QString> MemberJobEditFrm::getSelectUserName()
{
    QHash<QString, QString> names;
    if (m_single) {
        for (const QRadioButton* radio : qAsConst(m_radioButtons))
            if (radio->isChecked()) {
                // The returned name is the display form, worked out again from the stored original
                // name.
                names.insert(radio->property("uid").toString(), shownName(radio));
                break;
            }
        return names;
    }
    for (const QCheckBox* box : qAsConst(m_checkBoxes))
        if (box->isChecked())
            names.insert(box->property("uid").toString(), shownName(box));
    return names;
}

QString MemberJobEditFrm::shownName(const QAbstractButton* button) const
{
    return getNameToDisplay(m_names.value(button->property("uid").toString()));
}

void MemberJobEditFrm::onUserSelected(const QString& uid)
{
    for (QRadioButton* radio : qAsConst(m_radioButtons)) {
        // A checked radio button of an exclusive group refuses to uncheck itself.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
        // Every radio is unchecked first, so an unknown uid leaves none of them checked.
        if (radio->property("uid").toString() == uid)
            radio->setChecked(true);
    }
}

void MemberJobEditFrm::onRadioClicked()
{
    // sender() tells which radio was clicked. Without a sender, or with an empty uid, nothing is
    // emitted.
    const QString uid = sender() ? sender()->property("uid").toString() : QString();
    if (!uid.isEmpty())
        emit userSelected(uid);
}
