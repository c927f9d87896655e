/*
 * Plugs the personal-information dialogs into the shell's hooks: the business-card fetch, a person
 * card that reports the chosen name back, and the avatar picker. ShellPages can then open them
 * through these callbacks alone.
 */
#include "PersonDialogs.h"

#include "PersonInfo/BusinessCard.h"
#include "ContactRecords.h"
#include "SelectAvatar.h"
#include "ShellPages.h"

void registerPersonDialogs()
{
    ShellPages::setBusinessCardDialog([](SimpleUserInfo* user, QWidget* parent) {
        return fetchBusinessCard(user, parent);
    });
    ShellPages::setPersonCardDialog([](const QString& userId, QString& name, QWidget* parent) {
        std::shared_ptr<IBusinessCard> card;
        if (!showBusinessCard(userId, card, parent))
            return false;
        // A card can be shown yet come back empty; the caller's name is then left as it was.
        if (card)
            name = card->name();
        return true;
    });
    ShellPages::setSelectAvatar([](QWidget* parent) { return new SelectAvatar(parent); });
}
