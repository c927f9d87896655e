#include "PersonInfo/PersonDialogs.h"

#include "PersonInfo/BusinessCard.h"
#include "SelectAvatar.h"
#include "ShellPages.h"

void registerPersonDialogs()
{
    ShellPages::setBusinessCardDialog([](SimpleUserInfo* user, QWidget* parent) {
        // The card's own fetch (its const overload), not the registry's call.
        return ::fetchBusinessCard(static_cast<const SimpleUserInfo*>(user), parent);
    });
    ShellPages::setSelectAvatar([](QWidget* parent) { return new SelectAvatar(parent); });
}
