#pragma once

#include "zanth_common/models/settings_groups/ui_value_models.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class KitContext;
class ZanthDropdown;
} // namespace zanth

namespace zanth::claims {

// A form's choice list: the kit's dropdown in a row 48 high. Without onChanged a pick changes
// nothing; disabled, it is greyed and takes neither taps nor the focus.
class ClaimCreationPageDropdown : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    struct Settings {
        QList<ZanthDropdownOption> options;
        std::optional<ZanthDropdownOption> value;
        QString hint;
        bool isExpanded = false;
        std::function<void(const ZanthDropdownOption&)> onChanged;
        bool isDisabled = false;
    };

    ClaimCreationPageDropdown(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    ZanthDropdown* dropdown() const { return m_dropdown; }

private:
    ZanthDropdown* m_dropdown = nullptr;
};

} // namespace zanth::claims
