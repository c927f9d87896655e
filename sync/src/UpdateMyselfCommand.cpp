/*
 * Stores the reply's own profile as the user's business card in the contact book. m_userInfo holds
 * its own copy, so the command can run after the reply has gone.
 */
#include "details/UpdateMyselfCommand.h"

#include "ContactBook.h"

#include <memory>

UpdateMyselfCommand::UpdateMyselfCommand(const pb_user_t_info& userInfo) : m_userInfo(userInfo)
{
}

void UpdateMyselfCommand::execute(ostrel::ORMSession&)
{
    // IBaseReleaser releases the card when card goes out of scope.
    std::unique_ptr<IBusinessCard, IBaseReleaser> card(createBusinessCard());
    card->fromPb(m_userInfo);
    ContactBook::save(card.get());
}
