/*
 * Loads the user's mailboxes, picks one, loads its custom folders and then brings the open
 * folder's store in line with what was found. refresh() runs these steps in order, because each
 * reads what the one before stored: the mailbox comes from the list, and the folder links come
 * from the mailbox. Every coroutine here takes a lifetime guard before its first wait and checks
 * it after each one, since the store may be destroyed while a reply is pending. Retry callbacks
 * carry the same guard.
 */
#include "dazez_mail_state.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_mail/repository/dazez_mail_repository.h"

namespace zanth::mail {

DazezMailState::DazezMailState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)),
      m_mailboxState(std::make_unique<MailboxState>(m_c.repository)) {}

QList<MailboxLink> DazezMailState::folders() const {
    const auto& mailbox = m_currentMailbox.value();
    return mailbox ? mailbox->links : QList<MailboxLink>();
}

std::optional<MailboxLink> DazezMailState::firstOf(MailboxLinkType type) const {
    for (const MailboxLink& link : folders())
        if (link.rel == type)
            return link;
    return std::nullopt;
}

// The e-mail match ignores case, and a mailbox without an owner is passed over in it but can still
// be the fallback. With mailboxes owned by x and y, the user "Y" gets the second, while the user
// "z" or an empty e-mail gets the first.
std::optional<Mailbox> DazezMailState::chooseMailbox(const QList<Mailbox>& mailboxes, const QString& userEmail) {
    if (mailboxes.isEmpty())
        return std::nullopt;
    if (!userEmail.isEmpty()) {
        for (const Mailbox& mailbox : mailboxes)
            if (mailbox.owner && mailbox.owner->email.compare(userEmail, Qt::CaseInsensitive) == 0)
                return mailbox;
    }
    return mailboxes.first();
}

// Leaves the folder store alone, so the open folder survives a reload and refresh() can check
// whether it still exists.
void DazezMailState::reset() {
    clearState();
    m_currentMailbox = std::nullopt;
    m_mailboxes = QList<Mailbox>();
    m_customFolders = QList<MailboxCustomFolder>();
}

QCoro::Task<void> DazezMailState::refresh(bool showPreload) {
    const auto guard = m_lifetime.guard();
    if (showPreload)
        reset();
    auto loading = loadMailboxes(showPreload);
    co_await std::move(loading);
    if (!guard.alive())
        co_return;
    // A failed load leaves m_mailboxes as it was. After a preload that list is empty, so the
    // refresh ends here; a quiet refresh goes on with the mailboxes it had before.
    const std::optional<Mailbox> chosen = chooseMailbox(m_mailboxes.value(), m_c.userEmail ? m_c.userEmail() : QString());
    if (!chosen)
        co_return;
    // Has to come before firstOf(), which searches the links of the current mailbox.
    selectMailbox(*chosen);
    if (const auto folders = firstOf(MailboxLinkType::folders)) {
        auto custom = loadCustomFolders(*folders, showPreload);
        co_await std::move(custom);
        if (!guard.alive())
            co_return;
    }
    // A reference into the folder store's property, not a copy: it must not be used across a wait
    // or after another folder is selected.
    const std::optional<MailboxFolder>& current = m_mailboxState->currentFolder();
    if (!current) {
        switchToInbox();
        co_return;
    }
    // A standard folder is looked up among the mailbox's links, a custom one among the loaded
    // custom folders. If those failed to load after a preload, their list is empty, so an open
    // custom folder counts as gone and the inbox opens instead.
    bool known = false;
    if (const auto* link = std::get_if<MailboxLink>(&*current))
        known = folders().contains(*link);
    else
        known = m_customFolders.value().contains(std::get<MailboxCustomFolder>(*current));
    // Calls refresh() directly because selectFolder() would return early for the folder already
    // open. It is spawned, not awaited, so this coroutine does not wait for the messages.
    if (known)
        spawn(m_mailboxState.get(), m_mailboxState->refresh(), "_MailboxState.refresh");
    else
        switchToInbox();
}

void DazezMailState::retryLoadMailboxes() {
    spawn(this, loadMailboxes(), "_DazezMailState._loadMailboxes");
}

QCoro::Task<void> DazezMailState::loadMailboxes(bool showPreload) {
    const auto guard = m_lifetime.guard();
    DazezMailRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    // Leaves before the loading state is raised, so a missing repository cannot leave it on.
    if (!repository)
        co_return;
    if (showPreload)
        setLoading(true);
    auto fetching = repository->fetchMailboxes();
    const ListLoadResult<Mailbox> result = co_await std::move(fetching);
    if (!guard.alive())
        co_return;
    // A success without items empties the list; a failure keeps the old one.
    if (result.isSuccess())
        m_mailboxes = result.items.value_or(QList<Mailbox>());
    finish(result, [this, guard] {
        if (guard.alive())
            retryLoadMailboxes();
    });
}

QCoro::Task<void> DazezMailState::loadCustomFolders(MailboxLink link, bool showPreload) {
    const auto guard = m_lifetime.guard();
    DazezMailRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    if (!repository)
        co_return;
    if (showPreload)
        setLoading(true);
    auto fetching = repository->fetchCustomFolders(link);
    const ListLoadResult<MailboxCustomFolder> result = co_await std::move(fetching);
    if (!guard.alive())
        co_return;
    if (result.isSuccess())
        m_customFolders = result.items.value_or(QList<MailboxCustomFolder>());
    finish(result, [this, guard] {
        if (guard.alive())
            retryLoadMailboxes();
    });
}

void DazezMailState::selectMailbox(const Mailbox& mailbox) {
    if (m_currentMailbox.value() != std::optional<Mailbox>(mailbox))
        m_currentMailbox = mailbox;
}

// Does nothing when the mailbox has no inbox link, and the open folder then stays.
void DazezMailState::switchToInbox(bool forceRefresh) {
    if (const auto inbox = firstOf(MailboxLinkType::inbox))
        m_mailboxState->selectFolder(*inbox, forceRefresh);
}

QCoro::Task<void> DazezMailState::cleanTrash(std::function<void()> onSuccess) {
    const auto guard = m_lifetime.guard();
    const auto trash = firstOf(MailboxLinkType::trash);
    DazezMailRepository* repository = m_c.repository ? m_c.repository() : nullptr;
    if (!trash || !repository)
        co_return;
    // Raised only once a request is certain to follow, as the early return above would never lower
    // it.
    m_cleanTrashProcessing = true;
    auto cleaning = repository->cleanTrash(*trash);
    const LoadResult<bool> result = co_await std::move(cleaning);
    if (!guard.alive())
        co_return;
    // onSuccess runs while the processing flag is still up, and members are used after it, so the
    // callback must not destroy this store. The retry after a lost connection starts the whole
    // method again and looks up the trash link and the repository anew.
    if (result.isSuccess()) {
        if (onSuccess)
            onSuccess();
    } else if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, onSuccess] {
            if (guard.alive())
                spawn(this, cleanTrash(onSuccess), "_DazezMailState.cleanTrash");
        }));
    } else {
        setError(result.errorMessage());
    }
    setPayload(result.data ? QVariant(*result.data) : QVariant());
    m_cleanTrashProcessing = false;
}

} // namespace zanth::mail
