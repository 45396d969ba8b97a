#pragma once

#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/services/network/request_response_log.h"

#include <QString>

#include <functional>

namespace zanth {

class KitContext;
class LogsState;

// What the request-log pages need from outside; the route registration fills it. The kit and
// the log outlive every page.
struct LogsPagesContext {
    KitContext* kit = nullptr;
    LogsState* logs = nullptr;
    // A snack bar with the info glyph.
    std::function<void(const QString& text)> showSnackBar;
    // Closes the top page of the root navigator.
    std::function<void()> close;
    // The wide list page's back when it is the only page: sign-in.
    std::function<bool()> isOnlyRootPage;
    std::function<void()> goToLogin;
    std::function<void(const RequestResponseLog& entry)> openDetail;
    std::function<void(const PrettyJsonPageInit& init)> openJson;
    // The stored push token, empty without one.
    std::function<QString()> pushToken;

    void snack(const QString& text) const {
        if (showSnackBar)
            showSnackBar(text);
    }
};

inline const QString kCopiedText = QStringLiteral("Скопировано в буфер обмена");

} // namespace zanth
