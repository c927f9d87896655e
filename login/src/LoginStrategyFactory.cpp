/*
 * Maps a login kind to a new strategy that the caller owns: 0 is online, 1 is offline, and any
 * other value gives null.
 */
#include "details/LoginStrategy.h"

LoginStrategy* createLoginStrategy(int kind)
{
    switch (kind) {
    case 0:
        return new OnlineLoginStratrgy;
    case 1:
        return new OfflineLoginStratrgy;
    default:
        return nullptr;
    }
}
