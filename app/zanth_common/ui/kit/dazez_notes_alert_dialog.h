#pragma once

#include "zanth_alert_dialog.h"

#include <QCoroTask>

#include <functional>

namespace zanth {

class ZanthModals;

// The fixed dialog that asks for the Dazez Notes password the calendar needs.
class DazezNotesAlertDialog {
public:
    static constexpr const char* kLogo = "packages/zanth_common/assets/images/logo/dazez_notes_back_logo.png";

    // The dialog: "Ввести пароль" closes it and then opens the password entry page; the close
    // button only closes it.
    static ZanthAlertDialog* build(KitContext& kit, const QString& appName,
                                   std::function<void()> openPasswordEntry);
    // Shows it and ends when it closes.
    static QCoro::Task<void> showEnterPassword(ZanthModals& modals, KitContext& kit, QString appName,
                                               std::function<void()> openPasswordEntry);
};

} // namespace zanth
