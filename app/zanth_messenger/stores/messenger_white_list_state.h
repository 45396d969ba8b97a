#pragma once

#include "zanth_common/utils/async/lifetime.h"

#include "zanth_common/stores/base/network_state.h"
#include "zanth_messenger/models/user.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QProperty>
#include <QString>

#include <functional>

namespace zanth {
class MessengerRepository;
}

namespace zanth::messenger {

// The users who may add the signed-in user to chats and groups without asking, with their
// profiles. Load, add and remove each run on their own network state: one of each at a time,
// the three may overlap.
class MessengerWhiteListState : public QObject {
    Q_OBJECT
public:
    explicit MessengerWhiteListState(std::function<MessengerRepository*()> repository,
                                     QObject* parent = nullptr);

    QList<MatrixProfile> contacts() const { return m_contacts; }
    QBindable<QList<MatrixProfile>> bindableContacts() { return &m_contacts; }
    NetworkState& fetchingNetworkState() { return *m_fetching; }
    NetworkState& addingNetworkState() { return *m_adding; }
    NetworkState& removingNetworkState() { return *m_removing; }

    bool isContactListEmpty() const { return m_isContactListEmpty; }
    QBindable<bool> bindableIsContactListEmpty() { return &m_isContactListEmpty; }
    // Adding or removing runs; a load does not count.
    bool displayCircularLoading() const { return m_displayCircularLoading; }
    QBindable<bool> bindableDisplayCircularLoading() { return &m_displayCircularLoading; }
    bool hasNetworkError() const { return m_hasNetworkError; }
    QBindable<bool> bindableHasNetworkError() { return &m_hasNetworkError; }
    // The first error in the order load, add, remove; null when there is none.
    QString errorMessage() const { return m_errorMessage; }
    QBindable<QString> bindableErrorMessage() { return &m_errorMessage; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> fetchContacts();
    QCoro::Task<void> addContacts(QList<MatrixProfile> profiles);
    QCoro::Task<void> removeContactById(QString userId);
    void clearErrors();

private:
    // A profile whose user is listed replaces that entry in place; others are appended.
    void appendToContacts(const QList<MatrixProfile>& profiles);
    MessengerRepository* repository() const;

    std::function<MessengerRepository*()> m_repository;
    NetworkState* m_fetching;
    NetworkState* m_adding;
    NetworkState* m_removing;
    QProperty<QList<MatrixProfile>> m_contacts;
    QProperty<bool> m_isContactListEmpty;
    QProperty<bool> m_displayCircularLoading;
    QProperty<bool> m_hasNetworkError;
    QProperty<QString> m_errorMessage;
    // Counts the adds and removes done here: a list fetched while one was done is older than it.
    quint64 m_changes = 0;

private:
    // The store's runs: an action that awaited past a dispose or the store's end stops there.
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
