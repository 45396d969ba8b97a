/*
 * Keeps the messages of the open folder page by page, beside a separate copy of the inbox's
 * messages that outlives a change of folder. selectFolder() sets the folder and starts refresh(),
 * which clears the paging and calls loadMessages(); a good reply goes through takePage() into the
 * lists. The title, inbox flag, freshness, update text and unread count are bindings on these
 * properties, so they follow without being set by hand. Code that runs after a wait first checks
 * the lifetime guard.
 */
#include "mailbox_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/utils/icu_date_format.h"
#include "zanth_mail/repository/dazez_mail_repository.h"

namespace zanth::mail {

namespace {

// A custom folder may have no link to its messages; loadMessages() then ends without a request. A
// standard folder is itself the link.
std::optional<MailboxLink> linkToRead(const MailboxFolder& folder) {
    if (const auto* custom = std::get_if<MailboxCustomFolder>(&folder))
        return custom->messagesLink();
    return std::get<MailboxLink>(folder);
}

// The first message of that address takes the flag; a list without it stays as it is.
bool setRead(QList<MailboxMessage>& list, const QString& href, bool isRead) {
    for (MailboxMessage& m : list) {
        if (m.href == href) {
            // False tells the caller that nothing changed, so it does not write the property
            // again.
            if (m.isRead == isRead)
                return false;
            m.isRead = isRead;
            return true;
        }
    }
    return false;
}

} // namespace

MailboxState::MailboxState(RepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {
    m_minuteNow = clock::now();
    // The tick makes the freshness binding run again; without it a folder would stay fresh until
    // its next load.
    m_minuteTimer = timers::periodic(std::chrono::seconds(60), [this] { m_minuteNow = clock::now(); });
    m_isInbox.setBinding([this] {
        const auto& folder = m_currentFolder.value();
        return folder && folderKind(*folder) == MailboxLinkType::inbox;
    });
    m_folderTitle.setBinding([this] {
        const auto& folder = m_currentFolder.value();
        return folder ? folderName(*folder) : QString();
    });
    // Division drops the seconds: 659 seconds give 10 and read fresh, 660 give 11 and do not. As
    // the clock moves once a minute, the change can show up to a minute late.
    m_isFresh.setBinding([this] {
        const QDateTime last = m_lastSuccessUpdate.value();
        if (!last.isValid())
            return false;
        // Whole minutes; a clock that lags behind a load just made reads fresh.
        return last.secsTo(m_minuteNow.value()) / 60 < 11;
    });
    m_humanized.setBinding([this] { return humanize(m_lastSuccessUpdate.value()); });
    // Counts the inbox copy, not the open folder, so the number holds while another folder is
    // shown. It covers only the inbox pages loaded so far.
    m_unread.setBinding([this] {
        const QList<MailboxMessage>& recent = m_inboxRecent.value();
        return int(std::count_if(recent.begin(), recent.end(), [](const MailboxMessage& m) { return !m.isRead; }));
    });
}

QString MailboxState::humanize(const QDateTime& lastUpdate) {
    const QString prefix = QStringLiteral("Обновлено: ");
    if (!lastUpdate.isValid())
        return prefix + QStringLiteral("неизвестно");
    const QDateTime local = lastUpdate.toLocalTime();
    // Before the day before yesterday no word says the day: the date does.
    const QString day = ExtDateTime::ruFormatPrefix(local).value_or(icu_format::formatPattern(local, QStringLiteral("d MMMM")));
    return prefix + day + QStringLiteral(", ") + ExtDateTime::timeWithoutZeroPrefix(local);
}

void MailboxState::selectFolder(MailboxFolder folder, bool forceRefresh) {
    if (m_currentFolder.value() == std::optional<MailboxFolder>(folder) && !forceRefresh)
        return;
    // Set before refresh() starts, which reads the folder from this property.
    m_currentFolder = std::move(folder);
    spawn(this, refresh(), "_MailboxState.refresh");
}

// The inbox copy and the update time are kept on purpose of the paging: only the open folder's
// list starts over, and the unread count does not drop to zero during a reload.
void MailboxState::reset() {
    PropertyBatch batch;
    m_page = 0;
    m_canLoadMore = true;
    m_messages = QList<MailboxMessage>();
    m_showMarkAsReadError = false;
}

QCoro::Task<void> MailboxState::refresh() {
    if (!m_currentFolder.value())
        co_return;
    reset();
    auto loading = loadMessages();
    co_await std::move(loading);
}

// Does not look at m_canLoadMore; asking for a page beyond the last is for the caller to avoid.
QCoro::Task<void> MailboxState::loadMessages() {
    const auto guard = m_lifetime.guard();
    // A copy, because the property may change during the wait and the reply is then compared with
    // the folder it was asked for.
    const std::optional<MailboxFolder> folder = m_currentFolder.value();
    if (!folder)
        co_return;
    const std::optional<MailboxLink> link = linkToRead(*folder);
    DazezMailRepository* repository = m_repository ? m_repository() : nullptr;
    if (!link || !repository)
        co_return;
    setLoading(true);
    auto fetching = repository->fetchMessages(*link, m_page, folderName(*folder));
    const ListLoadResult<MailboxMessage> result = co_await std::move(fetching);
    if (!guard.alive())
        co_return;
    // A reply for a folder left meanwhile belongs to no list.
    if (m_currentFolder.value() != folder) {
        setLoading(false);
        co_return;
    }
    if (result.isSuccess())
        takePage(result.items.value_or(QList<MailboxMessage>()));
    // A failure has not moved m_page, so the retry asks for the same page.
    finish(result, [this, guard] {
        if (guard.alive())
            spawn(this, loadMessages(), "_MailboxState.loadMessages");
    });
}

// The lists must be updated before m_page moves on, since updateMessages() tells the first page by
// m_page being 0. A first page of 100 sets m_page to 1; a second of 37 makes 137 messages and ends
// the paging. A folder of exactly 100 needs one more, empty page to find its end.
void MailboxState::takePage(const QList<MailboxMessage>& items) {
    updateMessages(items);
    if (items.size() < DazezMailRepository::kPageSize)
        m_canLoadMore = false;
    else
        ++m_page;
    m_lastSuccessUpdate = clock::now();
}

void MailboxState::updateMessages(const QList<MailboxMessage>& items) {
    PropertyBatch batch;
    QList<MailboxMessage> all = m_messages.value();
    all.append(items);
    m_messages = std::move(all);
    if (!m_isInbox.value())
        return;
    // reset() does not clear the inbox copy, so its first page has to replace it; appending would
    // double the messages and the unread count at each refresh. m_messages was emptied by reset()
    // and can simply grow.
    if (m_page == 0) {
        m_inboxRecent = items;
    } else {
        QList<MailboxMessage> recent = m_inboxRecent.value();
        recent.append(items);
        m_inboxRecent = std::move(recent);
    }
}

// An inbox message can be in both lists, one of another folder only in the open one. Each list is
// changed as a copy and written back only if the flag really changed.
void MailboxState::changeLocalMessageReadStatus(const QString& href, bool isRead) {
    PropertyBatch batch;
    QList<MailboxMessage> messages = m_messages.value();
    if (setRead(messages, href, isRead))
        m_messages = std::move(messages);
    QList<MailboxMessage> recent = m_inboxRecent.value();
    if (setRead(recent, href, isRead))
        m_inboxRecent = std::move(recent);
}

QCoro::Task<void> MailboxState::markMessageAsRead(QString href) {
    const auto guard = m_lifetime.guard();
    const QList<MailboxMessage>& list = m_messages.value();
    const auto found = std::find_if(list.begin(), list.end(), [&](const MailboxMessage& m) { return m.href == href; });
    // An address outside the open folder's list, or a message already read, causes no request.
    if (found == list.end() || found->isRead)
        co_return;
    DazezMailRepository* repository = m_repository ? m_repository() : nullptr;
    if (!repository)
        co_return;
    // Replaces the list that `list` and `found` point into, so neither may be used from here on.
    changeLocalMessageReadStatus(href);
    // Fetching the details is what marks the message read on the server; the details themselves
    // are dropped.
    auto marking = repository->fetchMessageDetails(href);
    const LoadResult<MailboxMessageDetails> result = co_await std::move(marking);
    if (!guard.alive() || result.isSuccess())
        co_return;
    // Has to be undone before the retry below can work: markMessageAsRead() returns at once for a
    // message that is already read. If the folder has changed by then and its list lacks the
    // message, the retry does nothing.
    changeLocalMessageReadStatus(href, false);
    m_showMarkAsReadError = true;
    if (result.noConnection) {
        EventBus::instance().post(NoInternetConnectionException::make(guard, [this, guard, href] {
            if (guard.alive())
                spawn(this, markMessageAsRead(href), "_MailboxState.markMessageAsRead");
        }));
    } else {
        setError(result.errorMessage());
    }
}

} // namespace zanth::mail
