#pragma once

#include <QString>

#include <memory>

class IBusinessCard;
class QWidget;
class SimpleUserInfo;

// The personal information dialog ("个人信息") around a PersonInfo card. The
// cards handed back release themselves when the last pointer goes.

// Fetches the user's own card and runs it editable. Empty when no card came
// (after the prompt "获取个人信息失败!") or the dialog was not accepted.
std::shared_ptr<IBusinessCard> fetchBusinessCard(const SimpleUserInfo* user, QWidget* parent);

// Shows a user's card: one's own editable (as fetchBusinessCard), another's
// read-only, kept in card. False when no card could be had.
bool showBusinessCard(const QString& uin, std::shared_ptr<IBusinessCard>& card, QWidget* parent);

// Runs the editable dialog over card (taken over): the card when accepted,
// else empty with the card released.
std::shared_ptr<IBusinessCard> editBusinessCard(QWidget* parent, IBusinessCard* card);
