#pragma once

#include "zanth_common/models/mail/mailbox.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_common/utils/timers.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::mail {

class DazezMailRepository;

// The open folder: its pages of messages, the inbox's most recent ones with their unread count,
// and marking a message read. One of it lives in the mail store for as long as the user is signed in.
class MailboxState : public NetworkState {
    Q_OBJECT
public:
    // The repository as found at the moment of use; none: nothing loads.
    using RepositoryLookup = std::function<DazezMailRepository*()>;

    explicit MailboxState(RepositoryLookup repository, QObject* parent = nullptr);

    const std::optional<MailboxFolder>& currentFolder() const { return m_currentFolder.value(); }
    // The open folder's name (a custom folder's own, a standard one's caption); empty: none open.
    QString currentFolderTitle() const { return m_folderTitle; }
    QBindable<QString> bindableCurrentFolderTitle() { return &m_folderTitle; }
    // Invalid: never loaded.
    QDateTime lastSuccessUpdate() const { return m_lastSuccessUpdate; }
    QBindable<QDateTime> bindableLastSuccessUpdate() { return &m_lastSuccessUpdate; }
    bool showMarkAsReadError() const { return m_showMarkAsReadError; }
    void setShowMarkAsReadError(bool show) { m_showMarkAsReadError = show; }
    QBindable<bool> bindableShowMarkAsReadError() { return &m_showMarkAsReadError; }
    const QList<MailboxMessage>& messages() const { return m_messages.value(); }
    QBindable<QList<MailboxMessage>> bindableMessages() { return &m_messages; }
    const QList<MailboxMessage>& inboxMostRecentMessages() const { return m_inboxRecent.value(); }
    QBindable<QList<MailboxMessage>> bindableInboxMostRecentMessages() { return &m_inboxRecent; }

    bool isCurrentFolderInbox() const { return m_isInbox; }
    QBindable<bool> bindableIsCurrentFolderInbox() { return &m_isInbox; }
    // The last load at most ten whole minutes before the store's minute clock.
    bool isUpdateLast10Minutes() const { return m_isFresh; }
    QBindable<bool> bindableIsUpdateLast10Minutes() { return &m_isFresh; }
    QString lastSuccessUpdateHumanize() const { return m_humanized; }
    QBindable<QString> bindableLastSuccessUpdateHumanize() { return &m_humanized; }
    int inboxUnreadCount() const { return m_unread; }
    QBindable<int> bindableInboxUnreadCount() { return &m_unread; }

    // The number of the next page, and whether the last page read was full.
    int page() const { return m_page; }
    bool canLoadMore() const { return m_canLoadMore; }

    // Opens the folder and reloads it, unless it is open already and no reload is forced.
    void selectFolder(MailboxFolder folder, bool forceRefresh = false);
    // The open folder again from its first page.
    QCoro::Task<void> refresh();
    // The next page of the open folder.
    QCoro::Task<void> loadMessages();
    // A page read of the open folder: appended, the paging moved on, the update time set.
    void takePage(const QList<MailboxMessage>& items);
    void changeLocalMessageReadStatus(const QString& href, bool isRead = true);
    // Shows it read at once; a failure turns it back and raises showMarkAsReadError.
    QCoro::Task<void> markMessageAsRead(QString href);

    static QString humanize(const QDateTime& lastUpdate);

private:
    void updateMessages(const QList<MailboxMessage>& items);
    void reset();

    RepositoryLookup m_repository;
    Lifetime m_lifetime;
    TimerPtr m_minuteTimer;
    int m_page = 0;
    bool m_canLoadMore = true;
    QProperty<std::optional<MailboxFolder>> m_currentFolder;
    QProperty<QDateTime> m_lastSuccessUpdate;
    // The store's own minute clock: the freshness never waits for the calendar's.
    QProperty<QDateTime> m_minuteNow;
    QProperty<bool> m_showMarkAsReadError;
    QProperty<QList<MailboxMessage>> m_messages;
    QProperty<QList<MailboxMessage>> m_inboxRecent;
    QProperty<bool> m_isInbox;
    QProperty<QString> m_folderTitle;
    QProperty<bool> m_isFresh;
    QProperty<QString> m_humanized;
    QProperty<int> m_unread;
};

} // namespace zanth::mail
