#pragma once

#include "zanth_claims/models/claims_responses.h"
#include "zanth_common/models/settings_groups/ui_value_models.h"

#include <QList>

#include <optional>

namespace zanth::claims {

// A server model offered in a form's list: shown by its description, sent by its code. Two
// options are the same choice only when their codes are, whatever their descriptions say.
struct ClaimModelDropdownOption {
    ClaimModel model;

    ZanthDropdownOption option() const { return {model.code, model.description}; }
    bool operator==(const ClaimModelDropdownOption& other) const { return model.code == other.model.code; }

    static QList<ClaimModelDropdownOption> of(const QList<ClaimModel>& models) {
        QList<ClaimModelDropdownOption> options;
        options.reserve(models.size());
        for (const ClaimModel& model : models)
            options << ClaimModelDropdownOption{model};
        return options;
    }
    // The option a dropdown's pick stands for; none when the list no longer holds its code.
    static std::optional<ClaimModelDropdownOption> picked(const QList<ClaimModelDropdownOption>& options,
                                                          const ZanthDropdownOption& pick) {
        for (const ClaimModelDropdownOption& option : options)
            if (option.model.code == pick.key.value_or(QString()))
                return option;
        return std::nullopt;
    }
};

} // namespace zanth::claims
