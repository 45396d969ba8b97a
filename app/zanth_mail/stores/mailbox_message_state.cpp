/*
 * Loads the details of one message and, on success, has the folder store show it as read, because
 * fetching the details also marks it read on the server. The retry handed to finish() repeats the
 * load with the same address if the store still lives.
 */
#include "mailbox_message_state.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_mail/repository/dazez_mail_repository.h"

namespace zanth::mail {

MailboxMessageState::MailboxMessageState(MailboxState::RepositoryLookup repository, MailboxState* lists, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)), m_lists(lists) {}

QCoro::Task<void> MailboxMessageState::initialize(QString href) {
    auto loading = loadMessage(std::move(href));
    co_await std::move(loading);
}

QCoro::Task<void> MailboxMessageState::loadMessage(QString href) {
    const auto guard = m_lifetime.guard();
    DazezMailRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    setLoading(true);
    // Passes a copy of the address, since it is needed again after the wait for the lists and the
    // retry.
    auto fetching = repository->fetchMessageDetails(href);
    const LoadResult<MailboxMessageDetails> result = co_await std::move(fetching);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        m_details = result.data;
        // m_lists may be null, and then only the details are stored; it is not owned here.
        if (m_lists)
            m_lists->changeLocalMessageReadStatus(href);
    }
    finish(result, [this, guard, href] {
        if (guard.alive())
            spawn(this, loadMessage(href), "_MailboxMessageState._loadMessage");
    });
}

bool MailboxMessageState::toggleShowCopyTo() {
    m_isShowCopyTo = !m_isShowCopyTo.value();
    return m_isShowCopyTo;
}

} // namespace zanth::mail
