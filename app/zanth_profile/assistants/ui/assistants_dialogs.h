#pragma once

#include "zanth_common/models/user/zanth_user.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <optional>

namespace zanth {
class KitContext;
class ZanthModals;
class ZanthAlertDialog;
} // namespace zanth

namespace zanth::profile {

// The two confirmations of the assistants: before colleagues are made assistants, and before one
// is removed from an assistant's card. Neither closes when the dim around it is clicked.
class AssistantsDialogs {
public:
    // "Вы действительно хотите назначить своим ассистентом Иванов И. И." (one user) or
    // "... своими ассистентами A, B" (more).
    static QString addText(const QList<ZanthUser>& users);
    static QString deleteText(const ZanthUser& user);

    // Built, not shown: the dialog's buttons close it with true ("Подтвердить") or false.
    static ZanthAlertDialog* addDialog(KitContext& kit, const QList<ZanthUser>& users);
    static ZanthAlertDialog* deleteDialog(KitContext& kit, const ZanthUser& user);

    // Yes, no, or nothing when it closed some other way. A yes also runs closePicker (the
    // picker's page leaves once the choice is made).
    static QCoro::Task<std::optional<bool>> onAddAssistants(ZanthModals& modals, KitContext& kit,
                                                            QList<ZanthUser> users,
                                                            std::function<void()> closePicker);
    // True when the user chose "Удалить".
    static QCoro::Task<bool> onDeleteAssistant(ZanthModals& modals, KitContext& kit, ZanthUser user);
};

} // namespace zanth::profile
