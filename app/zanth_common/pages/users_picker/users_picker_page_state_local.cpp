/*
 * Keeps a copy of the picker's selection and writes it back on request, or at disposal if the
 * picker was not confirmed. initialize() must run before the first edit; otherwise the copy is
 * empty or already changed.
 */
#include "users_picker_page_state_local.h"

#include "zanth_common/ui/components/users_picker_state_local.h"

namespace zanth {

UsersPickerPageStateLocal::UsersPickerPageStateLocal(UsersPickerStateLocal& picker,
                                                     QList<ZanthUser> lockedUsers, QObject* parent)
    : QObject(parent), m_picker(&picker), m_lockedUsers(std::move(lockedUsers)) {}

QCoro::Task<void> UsersPickerPageStateLocal::initialize() {
    if (m_picker)
        m_initialUsers = m_picker->selectedUsers();
    co_return;
}

QList<ZanthUser> UsersPickerPageStateLocal::setUsersInit() {
    if (!m_picker)
        return {};
    m_picker->setUsers(m_initialUsers);
    // Returns what the picker holds after the write.
    return m_picker->selectedUsers();
}

QCoro::Task<void> UsersPickerPageStateLocal::dispose() {
    if (m_picker && !m_picker->confirmed())
        setUsersInit();
    co_return;
}

} // namespace zanth
