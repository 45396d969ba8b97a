#pragma once

#include "zanth_common/models/user/user_responses.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_profile/payslips/models/payslip_period_dropdown_option.h"

#include <QCoroTask>
#include <QList>
#include <QUrl>

#include <optional>

namespace zanth {
class UsersRepository;
}

namespace zanth::profile {

// The payslips page's own store: the months the users service has payslips for and the one
// chosen, whose payslip address it gives.
class PayslipsStateLocal : public NetworkState {
    Q_OBJECT
public:
    explicit PayslipsStateLocal(UsersRepository& repository, QObject* parent = nullptr);

    QList<PayslipPeriod> payslipPeriods() const { return m_payslipPeriods; }
    QBindable<QList<PayslipPeriod>> bindablePayslipPeriods() { return &m_payslipPeriods; }
    std::optional<PayslipPeriodDropdownOption> selectedPeriod() const { return m_selectedPeriod; }
    QBindable<std::optional<PayslipPeriodDropdownOption>> bindableSelectedPeriod() {
        return &m_selectedPeriod;
    }

    QList<PayslipPeriodDropdownOption> options() const;
    // The users service's ".../rl/download" with the chosen period's dates; no query without one.
    QUrl downloadUri() const;

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadPayslipPeriods();
    // No option changes nothing.
    void onSelectPeriod(const std::optional<PayslipPeriodDropdownOption>& option);
    QCoro::Task<void> dispose();

Q_SIGNALS:
    void payslipPeriodsChanged();
    void selectedPeriodChanged();

private:
    UsersRepository& m_repository;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY(PayslipsStateLocal, QList<PayslipPeriod>, m_payslipPeriods,
                               &PayslipsStateLocal::payslipPeriodsChanged)
    Q_OBJECT_BINDABLE_PROPERTY(PayslipsStateLocal, std::optional<PayslipPeriodDropdownOption>,
                               m_selectedPeriod, &PayslipsStateLocal::selectedPeriodChanged)
};

} // namespace zanth::profile
