/*
 * Registers with ShellPages the callables that open a user's business card and create the avatar
 * selector.
 */
#include "PersonInfo/PersonDialogs.h"

#include "PersonInfo/BusinessCard.h"
#include "SelectAvatar.h"
#include "ShellPages.h"

void registerPersonDialogs()
{
    ShellPages::setBusinessCardDialog([](SimpleUserInfo* user, QWidget* parent) {
        return fetchBusinessCard(user, parent);
    });
    ShellPages::setSelectAvatar([](QWidget* parent) { return new SelectAvatar(parent); });
}
