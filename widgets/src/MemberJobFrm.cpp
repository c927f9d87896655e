/*
 * Shows one job as a title row with an Add button above a wrapping label that lists the job's
 * members. The label shows an empty-state text when the job has no members. m_users maps uid to
 * name. listNames and listName build m_names, a joined line of at most kShownNames names within
 * kShownCharacters, counting the names they take in m_listed. showNames then shows that line,
 * adding the member count when names are left out. The Add button emits addBtnClicked with the job
 * label's text.
 */
#include "MemberJobFrm.h"

#include "ElideText.h"
#include "KXFrame.h"
#include "NeutralisedText.h"
#include "ServerTextLabel.h"
#include "VQButton.h"
#include "VQLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#ifndef OQTUTILS_BUILD
// These are the grey empty-state and black filled-state label styles, used only outside
// OQTUTILS_BUILD.
const QString MemberJobFrm::emptyQss = QStringLiteral(
    "QLabel{color:gray;font:10pt \"微软雅黑\";background-color:#edf0f2;height:30px;border:0px;"
    "padding-left:20px;padding-right:20px;}");
const QString MemberJobFrm::normalQss = QStringLiteral(
    "QLabel{color:black;font:10pt \"微软雅黑\";background-color:#edf0f2;height:30px;border:0px;"
    "padding-left:20px;padding-right:20px;}");
#endif

MemberJobFrm::MemberJobFrm(const QString& jobType, QWidget* parent)
    : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
    initUI(jobType);
}

void MemberJobFrm::initUI(const QString& jobType)
{
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(10);

    m_jobTypeFrame = new KXFrame(QStringLiteral("MemberJobFrm_jobTypeFrm"), this);
    m_jobTypeFrame->setMinimumHeight(50);
    m_titleRow = new QHBoxLayout(m_jobTypeFrame);
    m_titleRow->setContentsMargins(0, 0, 0, 0);
    m_titleRow->setSpacing(0);
    m_jobLabel = new VQLabel(QStringLiteral("MemberJobFrm_Lbl"), m_jobTypeFrame);
    // Job types and member names come from the project: shown as text, never
    // as markup.
    m_jobLabel->setTextFormat(Qt::PlainText);
    m_jobLabel->setText(jobType);
    m_addButton = new VQButton(QStringLiteral("MemberJobFrm_Btn"), m_jobTypeFrame);
    m_addButton->setText(tr("Add"));
    connect(m_addButton, &QPushButton::clicked, this, &MemberJobFrm::onBtnClicked);
    m_titleRow->addSpacing(20);
    m_titleRow->addWidget(m_jobLabel);
    m_titleRow->addStretch();
    m_titleRow->addWidget(m_addButton);
    m_titleRow->addSpacing(40);

    m_memberLabel = new ServerTextLabel(ServerTextLabel::Wrapped, QStringLiteral("MemberJobFrm_MemLbl"), this);
    m_memberLabel->setMinimumHeight(30);
#ifndef OQTUTILS_BUILD
    m_memberLabel->setStyleSheet(emptyQss);
#endif
    m_memberLabel->setServerText(tr("This job is nobody, click button to add now"));

    m_mainLayout->addWidget(m_jobTypeFrame);
    m_mainLayout->addWidget(m_memberLabel);
}

void MemberJobFrm::setJobType(const QString& jobType)
{
    m_jobLabel->setText(jobType);
}

QString MemberJobFrm::getJobType() const
{
    return m_jobLabel->text();
}

void MemberJobFrm::addUser(const QString& uid, const QString& name)
{
    if (uid.isEmpty() || name.isEmpty() || m_users.contains(uid))
        return;
    const bool first = m_users.isEmpty();
    m_users.insert(uid, name);
    // The first member replaces the empty-state text; later ones are appended.
    if (first) {
        // A first member is listed on its own, so no separator is needed.
        listNames({name}, QString());
#ifndef OQTUTILS_BUILD
        m_memberLabel->setStyleSheet(normalQss);
#endif
        return;
    }
    // A new name is tried only while every earlier member is listed. With 3 members all listed,
    // the fourth is tried because 3 == 4 - 1; once one fails to fit, later members only raise the
    // count.
    if (m_listed == m_users.size() - 1)
        listName(name, QStringLiteral("、"));
    showNames();
}

void MemberJobFrm::setUserList(const QHash<QString, QString>& users)
{
    // The whole map replaces m_users, and names are joined with "," here where addUser uses "、".
    m_users = users;
    listNames(users.values(), QStringLiteral(","));
}

void MemberJobFrm::listNames(const QStringList& names, const QString& separator)
{
    m_names.clear();
    m_listed = 0;
    for (const QString& name : names) {
        if (!listName(name, separator))
            break;
    }
    showNames();
}

bool MemberJobFrm::listName(const QString& name, const QString& separator)
{
    // Whole names, as many as have room; only a first name is ever cut.
    const QString shown = neutralisedText(name);
    // The first name is always taken, whatever its length. Each later one needs m_listed below
    // kShownNames and the joined length, counted in UTF-16 units, within kShownCharacters.
    const bool room = m_listed == 0
                      || (m_listed < kShownNames && m_names.size() + separator.size() + shown.size() <= kShownCharacters);
    if (!room)
        return false;
    m_names += (m_listed > 0 ? separator : QString()) + shown;
    ++m_listed;
    return true;
}

void MemberJobFrm::showNames()
{
    const QString names = cutText(m_names, kShownCharacters);
    // The count, when the line does not show every name.
    const bool cut = names != m_names;
    // The bare line is shown only when every member is listed and either the line was not cut or
    // there is a single member; a lone long name shows cut, without a count.
    if (m_listed == m_users.size() && (!cut || m_users.size() == 1)) {
        m_memberLabel->setServerText(names);
        return;
    }
    m_memberLabel->setServerText(tr("%1 and so on, %2 members").arg(names, QString::number(m_users.size())));
}

void MemberJobFrm::clearUserList()
{
    m_users.clear();
    m_names.clear();
    m_listed = 0;
#ifndef OQTUTILS_BUILD
    // The empty-state text depends on the build; OQTUTILS_BUILD leaves the label blank.
    m_memberLabel->setServerText(QStringLiteral("岗位空缺，快去添加同事加入吧"));
    m_memberLabel->setStyleSheet(emptyQss);
#else
    m_memberLabel->setServerText(QString());
#endif
}

QStringList MemberJobFrm::getUserIdList() const
{
    return m_users.keys();
}

void MemberJobFrm::setEditable(bool editable)
{
    m_addButton->setVisible(editable);
    // The label gets an empty-state text whatever members are currently listed.
    m_memberLabel->setServerText(editable ? tr("This job is nobody, click button to add now")
                                          : tr("This job is nobody."));
}

void MemberJobFrm::onBtnClicked()
{
    emit addBtnClicked(m_jobLabel->text());
}
