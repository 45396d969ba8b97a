#pragma once

#include "zanth_common/models/notifications/app_entry_type.h"

#include <functional>
#include <map>
#include <vector>

namespace zanth {

struct NotificationPayload;

// What a tapped notification of each entry type opens: the feature that owns an entry type says
// where its notifications lead, so the window that hears the tap knows no feature's pages.
class NotificationTaps {
public:
    using Open = std::function<void(const NotificationPayload&)>;

    // The first opener of an entry type holds; a second is refused (false), as two features
    // claiming one entry type is a fault of the module list.
    bool add(AppEntryType entry, Open open);
    // False when no feature opens the tap's entry type: the tap then does nothing.
    bool open(const NotificationPayload& tap) const;
    std::vector<AppEntryType> entries() const;

private:
    std::map<AppEntryType, Open> m_open;
};

} // namespace zanth
