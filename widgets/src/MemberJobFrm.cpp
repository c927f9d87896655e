#include "MemberJobFrm.h"

#include "KXFrame.h"
#include "NeutralisedText.h"
#include "VQButton.h"
#include "VQLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#ifndef OQTUTILS_BUILD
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

    m_memberLabel = new VQLabel(QStringLiteral("MemberJobFrm_MemLbl"), this);
    m_memberLabel->setMinimumHeight(30);
    m_memberLabel->setWordWrap(true);
    m_memberLabel->setTextFormat(Qt::PlainText);
#ifndef OQTUTILS_BUILD
    m_memberLabel->setStyleSheet(emptyQss);
#endif
    m_memberLabel->setText(tr("This job is nobody, click button to add now"));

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
    // The first member replaces the empty-state text; later ones are appended.
    const QString shown = neutralisedText(name);
    const QString text = m_users.isEmpty() ? shown : m_memberLabel->text() + QStringLiteral("、") + shown;
    m_memberLabel->setText(text);
#ifndef OQTUTILS_BUILD
    m_memberLabel->setStyleSheet(normalQss);
#endif
    m_users.insert(uid, name);
}

void MemberJobFrm::setUserList(const QHash<QString, QString>& users)
{
    m_users = users;
    QStringList shown;
    for (const QString& name : users)
        shown << neutralisedText(name);
    m_memberLabel->setText(shown.join(QLatin1Char(',')));
}

void MemberJobFrm::clearUserList()
{
    m_users.clear();
#ifndef OQTUTILS_BUILD
    m_memberLabel->setText(QStringLiteral("岗位空缺，快去添加同事加入吧"));
    m_memberLabel->setStyleSheet(emptyQss);
#else
    m_memberLabel->setText(QString());
#endif
}

QStringList MemberJobFrm::getUserIdList() const
{
    return m_users.keys();
}

void MemberJobFrm::setEditable(bool editable)
{
    m_addButton->setVisible(editable);
    m_memberLabel->setText(editable ? tr("This job is nobody, click button to add now") : tr("This job is nobody."));
}

void MemberJobFrm::onBtnClicked()
{
    emit addBtnClicked(m_jobLabel->text());
}
