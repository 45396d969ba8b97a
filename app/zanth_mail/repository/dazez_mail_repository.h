#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/models/mail/mailbox.h"

#include <QCoroTask>
#include <QString>

namespace zanth {
class ApiClient;
class UserErrors;
} // namespace zanth

namespace zanth::mail {

// The one client of the mail service in front of the Dazez Notes mailbox. It keeps nothing: the
// address is read at every call, and every call ends in a load result and never throws.
class DazezMailRepository {
public:
    static constexpr int kPageSize = 100;

    DazezMailRepository(ApiClient& api, const UserErrors& userErrors);

    QString baseUrl() const;

    QCoro::Task<ListLoadResult<Mailbox>> fetchMailboxes();
    // `link`: the mailbox's link of kind "folders".
    QCoro::Task<ListLoadResult<MailboxCustomFolder>> fetchCustomFolders(MailboxLink link);
    // One page of the folder behind `link`, newest first; `folderTitle` names it in the failure.
    QCoro::Task<ListLoadResult<MailboxMessage>> fetchMessages(MailboxLink link, int page, QString folderTitle = {});
    // Also marks the message read on the server.
    QCoro::Task<LoadResult<MailboxMessageDetails>> fetchMessageDetails(QString href);
    QCoro::Task<LoadResult<bool>> cleanTrash(MailboxLink link);

private:
    ApiClient& m_api;
    const UserErrors& m_userErrors;
};

} // namespace zanth::mail
