#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class KitContext;
} // namespace zanth

namespace zanth::profile {

// A person the directory does not hold, known by an e-mail address only: their initials and the
// address. It loads nothing and offers no action.
class ExternalUserDetailsPage : public QWidget {
    Q_OBJECT
public:
    ExternalUserDetailsPage(KitContext& kit, std::optional<QString> email, std::function<void()> close,
                            QWidget* parent = nullptr);
};

} // namespace zanth::profile
