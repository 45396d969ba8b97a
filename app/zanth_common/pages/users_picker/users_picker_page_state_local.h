#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/ui/components/users_picker_state_local.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <QCoroTask>

namespace zanth {

class UsersPickerStateLocal;

// The picker page's own store: the caller's selection as it was at opening, put back when the
// page goes unconfirmed.
class UsersPickerPageStateLocal : public QObject {
    Q_OBJECT
public:
    UsersPickerPageStateLocal(UsersPickerStateLocal& picker, QList<ZanthUser> lockedUsers,
                              QObject* parent = nullptr);

    QCoro::Task<void> initialize();
    QList<ZanthUser> setUsersInit();
    QCoro::Task<void> dispose();

    const QList<ZanthUser>& lockedUsers() const { return m_lockedUsers; }
    const QList<ZanthUser>& initialUsers() const { return m_initialUsers; }
    UsersPickerStateLocal* picker() const { return m_picker; }

private:
    QPointer<UsersPickerStateLocal> m_picker;
    QList<ZanthUser> m_lockedUsers;
    QList<ZanthUser> m_initialUsers;
};

} // namespace zanth
