/*
 * Runs the personal information dialog over business cards from the contact book and hands the
 * cards back as shared pointers that release them. The user's own card goes through
 * editBusinessCard(), where only an accepted dialog keeps it. A friend's card is shown read-only
 * and kept whatever the dialog's outcome.
 */
#include "PersonInfo/BusinessCard.h"

#include "ContactBook.h"
#include "InformMsgBox.h"
#include "PersonInfo/PersonInfo.h"
#include "Session/UserSession.h"
#include "VQStaticDialog.h"

namespace {

const char* const kFetchFailed = "获取个人信息失败!";

// Runs the card in its dialog; true when it was accepted (saved).
bool runCardDialog(QWidget* parent, IBusinessCard* card, bool readOnly)
{
    VQStaticDialog dialog(parent);
    dialog.setTitleTxt(QStringLiteral("个人信息"));
    auto* info = new PersonInfo(card, &dialog);
    dialog.setBottomHalf(info);
    if (readOnly)
        info->setReadOnly();
    info->loadAvatar();
    QObject::connect(info, &PersonInfo::accept, &dialog, &QDialog::accept);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

std::shared_ptr<IBusinessCard> fetchBusinessCard(const SimpleUserInfo* user, QWidget* parent)
{
    // A null user is treated like a missing card: the prompt is shown and the result is empty.
    IBusinessCard* card = user ? ContactBook::getBusinessCard(user->uin(), user->phone()) : nullptr;
    if (!card) {
        InformMsgBox::prompt(QString::fromUtf8(kFetchFailed), parent);
        return nullptr;
    }
    return editBusinessCard(parent, card);
}

bool showBusinessCard(const QString& uin, std::shared_ptr<IBusinessCard>& card, QWidget* parent)
{
    if (uin == UserSession::instance().userId()) {
        card = fetchBusinessCard(ContactBook::currentUserInfo(), parent);
        return card != nullptr;
    }
    IBusinessCard* friendCard = ContactBook::getFriendCard(uin);
    if (!friendCard) {
        InformMsgBox::prompt(QStringLiteral("获取个人信息失败，有可能是网络的问题!"), parent);
        return false;
    }
    card = makeReleasingShared(friendCard);
    // The dialog's result is ignored for a read-only card; having the card is enough to return
    // true.
    runCardDialog(parent, friendCard, true);
    return true;
}

std::shared_ptr<IBusinessCard> editBusinessCard(QWidget* parent, IBusinessCard* card)
{
    std::shared_ptr<IBusinessCard> held = makeReleasingShared(card);
    if (!runCardDialog(parent, card, false))
        return nullptr;
    return held;
}
