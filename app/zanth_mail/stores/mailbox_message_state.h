#pragma once

#include "zanth_common/models/mail/mailbox.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_mail/stores/mailbox_state.h"

#include <QCoroTask>
#include <QProperty>

#include <optional>

namespace zanth::mail {

// One opened message: its details, and whether its copy recipients are shown.
class MailboxMessageState : public NetworkState {
    Q_OBJECT
public:
    // `lists`: the folder store whose lists show the message read once it loaded.
    MailboxMessageState(MailboxState::RepositoryLookup repository, MailboxState* lists, QObject* parent = nullptr);

    const std::optional<MailboxMessageDetails>& details() const { return m_details; }
    bool isShowCopyTo() const { return m_isShowCopyTo; }
    QBindable<bool> bindableIsShowCopyTo() { return &m_isShowCopyTo; }

    QCoro::Task<void> initialize(QString href);
    bool toggleShowCopyTo();

private:
    QCoro::Task<void> loadMessage(QString href);

    MailboxState::RepositoryLookup m_repository;
    MailboxState* m_lists;
    Lifetime m_lifetime;
    std::optional<MailboxMessageDetails> m_details;
    QProperty<bool> m_isShowCopyTo;
};

} // namespace zanth::mail
