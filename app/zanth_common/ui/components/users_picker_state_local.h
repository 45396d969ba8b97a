#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/stores/base/lifecycle.h"
#include "zanth_common/stores/text_field/focus_node.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QProperty>

#include <functional>

namespace zanth {

class ContactsState;

// The chosen employees of a screen, and the text of its picker field (the first one's full name).
// One rule tells whether two records are the same employee, for choosing and for removing alike.
class UsersPickerStateLocal : public QObject, public Disposable {
    Q_OBJECT
public:
    using ConfirmAction = std::function<void(const QList<ZanthUser>&)>;

    // The contacts store's search is cleared on reset; it may be null.
    UsersPickerStateLocal(ContactsState* contacts, ConfirmAction confirmAction = {},
                          bool closeOnConfirm = false, QObject* parent = nullptr);

    // The same employee: equal logins when both have one, else equal e-mails ignoring case. A
    // record with neither is nobody's match.
    static bool sameUser(const ZanthUser& a, const ZanthUser& b);

    QCoro::Task<void> initialize(QList<ZanthUser> users = {});
    QCoro::Task<void> dispose() override;

    void setUsers(const QList<ZanthUser>& users);
    void triggerUser(const ZanthUser& user);
    void addUserIfNotContains(const ZanthUser& user);
    void removeUser(const ZanthUser& user);
    bool contains(const ZanthUser& user) const;
    void setConfirmed(bool value);
    void reset();

    QList<ZanthUser> selectedUsers() const { return m_selectedUsers; }
    QBindable<QList<ZanthUser>> bindableSelectedUsers() { return &m_selectedUsers; }
    bool confirmed() const { return m_confirmed; }
    QBindable<bool> bindableConfirmed() { return &m_confirmed; }
    bool closeOnConfirm() const { return m_closeOnConfirm; }

    TextEditingController& controller() { return m_controller; }
    FocusNode& focusNode() { return m_focusNode; }
    ContactsState* contacts() const { return m_contacts; }

Q_SIGNALS:
    void selectedUsersChanged();
    void confirmedChanged();

private:
    QPointer<ContactsState> m_contacts;
    ConfirmAction m_confirmAction;
    bool m_closeOnConfirm;
    TextEditingController m_controller;
    FocusNode m_focusNode;

    Q_OBJECT_BINDABLE_PROPERTY(UsersPickerStateLocal, QList<ZanthUser>, m_selectedUsers,
                               &UsersPickerStateLocal::selectedUsersChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(UsersPickerStateLocal, bool, m_confirmed, false,
                                         &UsersPickerStateLocal::confirmedChanged)
};

} // namespace zanth
