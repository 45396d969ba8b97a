#pragma once

#include "zanth_common/models/mail/mailbox.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_mail/stores/mailbox_state.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth::mail {

// The user's mailbox with its folder links and custom folders; it owns the open folder's store.
class DazezMailState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        MailboxState::RepositoryLookup repository;
        // The signed-in user's e-mail, to choose among several mailboxes; empty: unknown.
        std::function<QString()> userEmail;
    };

    explicit DazezMailState(Collaborators collaborators, QObject* parent = nullptr);

    MailboxState& mailboxState() { return *m_mailboxState; }
    // The client as found now; none: nothing loads.
    DazezMailRepository* repository() const { return m_c.repository ? m_c.repository() : nullptr; }
    const std::optional<Mailbox>& currentMailbox() const { return m_currentMailbox.value(); }
    QBindable<std::optional<Mailbox>> bindableCurrentMailbox() { return &m_currentMailbox; }
    const QList<MailboxCustomFolder>& customFolders() const { return m_customFolders.value(); }
    QBindable<QList<MailboxCustomFolder>> bindableCustomFolders() { return &m_customFolders; }
    const QList<Mailbox>& mailboxes() const { return m_mailboxes.value(); }
    bool isCleanTrashProcessing() const { return m_cleanTrashProcessing; }
    // The current mailbox's links; empty without one.
    QList<MailboxLink> folders() const;
    QDateTime lastSuccessUpdate() const { return m_mailboxState->lastSuccessUpdate(); }

    // Nothing: the first refresh loads.
    QCoro::Task<void> initialize() { co_return; }
    QCoro::Task<void> refresh(bool showPreload = true);
    void selectMailbox(const Mailbox& mailbox);
    void switchToInbox(bool forceRefresh = false);
    QCoro::Task<void> cleanTrash(std::function<void()> onSuccess);

    // The mailbox whose owner is the user, else the first; none for an empty list.
    static std::optional<Mailbox> chooseMailbox(const QList<Mailbox>& mailboxes, const QString& userEmail);

private:
    QCoro::Task<void> loadMailboxes(bool showPreload = true);
    QCoro::Task<void> loadCustomFolders(MailboxLink link, bool showPreload);
    void retryLoadMailboxes();
    void reset();
    std::optional<MailboxLink> firstOf(MailboxLinkType type) const;

    Collaborators m_c;
    Lifetime m_lifetime;
    std::unique_ptr<MailboxState> m_mailboxState;
    QProperty<std::optional<Mailbox>> m_currentMailbox;
    QProperty<QList<MailboxCustomFolder>> m_customFolders;
    QProperty<QList<Mailbox>> m_mailboxes;
    QProperty<bool> m_cleanTrashProcessing;
};

} // namespace zanth::mail
