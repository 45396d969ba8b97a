/*
 * Holds the inputs and the result of one surcharge calculation, while the policy and the history
 * stay in the shared policy store. The chosen programme and start date are set first,
 * calculatePrice turns them into the surcharge text, and addCalculateHistory then copies the pair
 * to the history.
 */
#include "dms_calculate_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_dms_and_insurance/models/surcharge.h"
#include "zanth_dms_and_insurance/stores/dms_state.h"

namespace zanth::dms {

DmsCalculateState::DmsCalculateState(DmsState& policy, QObject* parent)
    : NetworkState(parent), m_policy(policy), m_dateController(QString(), this) {
    m_start = ExtDateTime::nearestMonthFirstDay(clock::now());
    m_isValid.setBinding([this] { return m_program.value().has_value(); });
}

const std::optional<Dms>& DmsCalculateState::currentDms() const { return m_policy.dms(); }

const QList<CalculateHistory>& DmsCalculateState::calculateHistory() const { return m_policy.calculateHistory(); }

QCoro::Task<void> DmsCalculateState::initialize() {
    // Copies the policy store's date once; a later change there does not reach this store.
    m_start = m_policy.dateStartCalcDms();
    saveDateNewDms();
    co_return;
}

DmsProgram DmsCalculateState::setDmsProgram(const DmsProgram& program) {
    m_program = program;
    return program;
}

QDateTime DmsCalculateState::setDateNewDms(const QDateTime& date) {
    // For example, 1 March stays 1 March and 2 March becomes 1 April. The text field keeps its old
    // text until saveDateNewDms is called.
    m_start = ExtDateTime::nearestMonthFirstDay(date);
    return m_start.value();
}

void DmsCalculateState::saveDateNewDms() {
    m_dateController.setText(ExtDateTime::ruDayMonthYearDotDelimeter(m_start.value()));
}

void DmsCalculateState::calculatePrice() {
    clearError();
    // Cleared first, so that every press that succeeds is a change its observers see.
    m_amount = std::nullopt;
    const std::optional<Dms>& current = currentDms();
    if (!current || !current->dmsProgram) {
        setError(noPolicyText());
        return;
    }
    const double newCost = m_program.value() ? m_program.value()->cost : 0;
    m_amount = surchargeText(dms::surchargeAmount(newCost, current->dmsProgram->cost, m_start.value()));
}

// Call it right after calculatePrice: choosing another programme does not clear the old amount.
// After a failed calculation the amount is empty and nothing is added.
void DmsCalculateState::addCalculateHistory() {
    if (m_program.value() && m_amount.value())
        m_policy.addCalculateHistory({*m_program.value(), *m_amount.value()});
}

} // namespace zanth::dms
