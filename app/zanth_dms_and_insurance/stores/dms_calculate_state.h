#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_dms_and_insurance/models/dms_models.h"

#include <QCoroTask>
#include <QDateTime>
#include <QProperty>

#include <optional>

namespace zanth::dms {

class DmsState;

// The surcharge for moving to a dearer programme from the first day of a chosen month to the end
// of that year; the calculator page's own store.
class DmsCalculateState : public NetworkState {
    Q_OBJECT
public:
    explicit DmsCalculateState(DmsState& policy, QObject* parent = nullptr);

    static QString noPolicyText() { return QStringLiteral("Не удалось получить стоимость текущего полиса"); }

    TextEditingController& dateController() { return m_dateController; }
    const std::optional<DmsProgram>& selectDmsProgram() const { return m_program.value(); }
    QBindable<std::optional<DmsProgram>> bindableSelectDmsProgram() { return &m_program; }
    QDateTime startOfActionNewDms() const { return m_start.value(); }
    QBindable<QDateTime> bindableStartOfActionNewDms() { return &m_start; }
    const std::optional<QString>& surchargeAmount() const { return m_amount.value(); }
    QBindable<std::optional<QString>> bindableSurchargeAmount() { return &m_amount; }
    bool isValid() const { return m_isValid.value(); }
    QBindable<bool> bindableIsValid() { return &m_isValid; }
    const std::optional<Dms>& currentDms() const;
    const QList<CalculateHistory>& calculateHistory() const;

    QCoro::Task<void> initialize();
    DmsProgram setDmsProgram(const DmsProgram& program);
    // The 1st of the date's month when it is a 1st, else of the next month.
    QDateTime setDateNewDms(const QDateTime& date);
    void saveDateNewDms();
    void calculatePrice();
    void addCalculateHistory();

private:
    DmsState& m_policy;
    TextEditingController m_dateController;
    QProperty<std::optional<DmsProgram>> m_program;
    QProperty<QDateTime> m_start;
    QProperty<std::optional<QString>> m_amount;
    QProperty<bool> m_isValid;
};

} // namespace zanth::dms
