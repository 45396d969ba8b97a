#pragma once

#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/models/user/user_responses.h"

namespace zanth::profile {

// A month of the payslips' dropdown: no key, the period's name as its title, and the period.
// Two periods of one month are one option to the dropdown: it compares key and title.
struct PayslipPeriodDropdownOption : ZanthDropdownOption {
    PayslipPeriod period;

    static PayslipPeriodDropdownOption of(const PayslipPeriod& period) {
        PayslipPeriodDropdownOption option;
        option.title = period.name();
        option.period = period;
        return option;
    }
};

} // namespace zanth::profile
