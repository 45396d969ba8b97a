/*
 * Keeps the chosen users in a bindable property beside a text controller and a confirmed flag.
 * Adding, removing and looking up all go through sameUser, and each change assigns a whole new
 * list, which is what notifies the bindings. Initializing goes through setUsers, and disposing
 * through reset.
 */
#include "users_picker_state_local.h"

#include "zanth_common/stores/contacts_state.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/stores/base/binding_storage.h"

namespace zanth {

UsersPickerStateLocal::UsersPickerStateLocal(ContactsState* contacts, ConfirmAction confirmAction,
                                             bool closeOnConfirm, QObject* parent)
    : QObject(parent), m_contacts(contacts), m_confirmAction(std::move(confirmAction)),
      m_closeOnConfirm(closeOnConfirm), m_focusNode(this) {
    reserveBindingStorage(this, m_selectedUsers, m_confirmed);
    // The controller is a member and a child at once. Members are destroyed before the QObject
    // base deletes its children, so it has left the child list by then.
    m_controller.setParent(this);
}

// Logins are compared with case, and when both exist their result is final: "ann" and "Ann" differ
// even with the same e-mail. The relation does not chain: a record with only an e-mail can match
// two records whose logins differ.
bool UsersPickerStateLocal::sameUser(const ZanthUser& a, const ZanthUser& b) {
    const bool aLogin = a.upn && !a.upn->isEmpty();
    const bool bLogin = b.upn && !b.upn->isEmpty();
    if (aLogin && bLogin)
        return *a.upn == *b.upn;
    const bool aMail = a.email && !a.email->isEmpty();
    const bool bMail = b.email && !b.email->isEmpty();
    return aMail && bMail && a.email->compare(*b.email, Qt::CaseInsensitive) == 0;
}

QCoro::Task<void> UsersPickerStateLocal::initialize(QList<ZanthUser> users) {
    setUsers(users);
    co_return;
}

QCoro::Task<void> UsersPickerStateLocal::dispose() {
    reset();
    co_return;
}

// Replaces the list as given, without dropping duplicates. An empty list gives an empty text.
void UsersPickerStateLocal::setUsers(const QList<ZanthUser>& users) {
    m_selectedUsers = users;
    m_controller.setText(users.isEmpty() ? QString() : users.first().fullName());
}

bool UsersPickerStateLocal::contains(const ZanthUser& user) const {
    const QList<ZanthUser> chosen = m_selectedUsers.value();
    return std::any_of(chosen.cbegin(), chosen.cend(), [&](const ZanthUser& u) { return sameUser(u, user); });
}

void UsersPickerStateLocal::triggerUser(const ZanthUser& user) {
    if (contains(user))
        removeUser(user);
    else
        addUserIfNotContains(user);
}

void UsersPickerStateLocal::addUserIfNotContains(const ZanthUser& user) {
    if (contains(user))
        return;
    QList<ZanthUser> chosen = m_selectedUsers.value();
    chosen.append(user);
    m_selectedUsers = chosen;
}

void UsersPickerStateLocal::removeUser(const ZanthUser& user) {
    QList<ZanthUser> chosen = m_selectedUsers.value();
    // Removes every match, not just the first.
    chosen.removeIf([&](const ZanthUser& u) { return sameUser(u, user); });
    m_selectedUsers = chosen;
}

void UsersPickerStateLocal::setConfirmed(bool value) {
    m_confirmed = value;
    if (value && !m_selectedUsers.value().isEmpty() && m_confirmAction) {
        // The local copy keeps the function alive for the length of the call. The action runs on
        // each call with true and a non-empty list, even if the flag was already set.
        const auto confirm = m_confirmAction;
        confirm(m_selectedUsers.value());
    }
}

void UsersPickerStateLocal::reset() {
    m_selectedUsers = QList<ZanthUser>();
    m_controller.setText(QString());
    if (m_contacts) {
        QPointer<ContactsState> contacts = m_contacts;
        // The task is given the store and captures no this: dispose comes through here too, so
        // this object may be gone before the search is cleared.
        spawn(
            m_contacts,
            [contacts]() -> QCoro::Task<void> {
                if (!contacts)
                    co_return;
                auto clearing = contacts->clearSearch();
                co_await std::move(clearing);
            },
            "UsersPickerStateLocal::reset");
    }
    setConfirmed(false);
}

} // namespace zanth
