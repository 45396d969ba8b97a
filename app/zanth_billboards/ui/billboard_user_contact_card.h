#pragma once

#include "zanth_common/models/user/zanth_user.h"

#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::billboards {

// The author of an ad: avatar and full name, the mobile number and the mail address when
// there are; a tap opens the employee's card unless the login is unknown.
class BillboardUserContactCard : public QWidget {
    Q_OBJECT
public:
    BillboardUserContactCard(KitContext& kit, const ZanthUser& user, std::function<void(QString upn)> openUser,
                             QWidget* parent = nullptr);
};

} // namespace zanth::billboards
