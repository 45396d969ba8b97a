#pragma once

#include "zanth_common/models/user/zanth_user.h"

#include <QWidget>

#include <optional>

namespace zanth {
class KitContext;
}

namespace zanth::profile {

// The electronic business card: the signed-in user's avatar, name and the QR code of their
// vCard; without a user or a code, the failure text.
class ContactQrSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 180;

    ContactQrSheet(KitContext& kit, const std::optional<ZanthUser>& user, const QString& vCard,
                   QWidget* parent = nullptr);

    bool showsCode() const { return m_code != nullptr; }

private:
    QWidget* m_code = nullptr;
};

} // namespace zanth::profile
