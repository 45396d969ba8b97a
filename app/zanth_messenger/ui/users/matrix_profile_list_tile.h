#pragma once

#include "zanth_messenger/models/user.h"

#include <QColor>

#include <functional>
#include <optional>

namespace zanth {
class KitContext;
class ZanthCheckbox;
class ZanthListTile;
} // namespace zanth

namespace zanth::messenger {

// A person of the user directory as a row: avatar and name; a tap runs onTap.
ZanthListTile* makeMatrixProfileListTile(KitContext& kit, const MatrixProfile& profile, std::function<void()> onTap,
                                         std::optional<QColor> hoverColor = {});

struct ProfileCheckboxLabels {
    std::optional<QString> name;
    std::optional<QString> avatar;
    std::optional<QString> checkbox;
};

// The same row with a round checkbox at its end; only the box reacts, and any change of it
// calls onChanged whatever the new value (the owner decides what a change means).
ZanthListTile* makeMatrixProfileWithCheckboxListTile(KitContext& kit, const MatrixProfile& profile,
                                                     bool isSelected, std::function<void(bool)> onChanged,
                                                     ProfileCheckboxLabels labels = {});

} // namespace zanth::messenger
