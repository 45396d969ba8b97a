#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_dms_and_insurance/models/dms_models.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QProperty>

#include <functional>
#include <optional>

namespace zanth::dms {

class DmsRepository;

// The repository while the session has one; null: none, and a load fails.
using DmsRepositoryLookup = std::function<DmsRepository*()>;

// The employee's policy, the default start of a dearer programme with the rule that hides the
// calculator, and the calculations made while the policy page is open.
class DmsState : public NetworkState {
    Q_OBJECT
public:
    explicit DmsState(DmsRepositoryLookup repository, QObject* parent = nullptr);
    ~DmsState() override;

    const std::optional<Dms>& dms() const { return m_dms.value(); }
    QBindable<std::optional<Dms>> bindableDms() { return &m_dms; }
    const QList<CalculateHistory>& calculateHistory() const { return m_history.value(); }
    QBindable<QList<CalculateHistory>> bindableCalculateHistory() { return &m_history; }
    bool hideCalculateDms() const { return m_hide.value(); }
    QBindable<bool> bindableHideCalculateDms() { return &m_hide; }
    QDateTime dateStartCalcDms() const { return m_dateStart.value(); }
    QBindable<QDateTime> bindableDateStartCalcDms() { return &m_dateStart; }
    // What the employee card shows: empty without a policy, the name also without a programme.
    QBindable<QString> bindablePolicyNumber() { return &m_policyNumber; }
    QBindable<QString> bindableProgramName() { return &m_programName; }

    QCoro::Task<void> initialize();
    // A lazy load shows no loading and is never skipped: two may run, the last reply decides.
    QCoro::Task<void> loadDms(bool lazyLoading = false);
    void setDateStartCalcDms();
    void addCalculateHistory(const CalculateHistory& entry);
    void calculateHistoryClear();
    // Logout: the policy and the history go with the user; the hidden calculator stays hidden.
    void dispose();

private:
    void handleLoad(const LoadResult<Dms>& result);

    DmsRepositoryLookup m_repository;
    Lifetime m_lifetime;
    QProperty<std::optional<Dms>> m_dms;
    QProperty<QList<CalculateHistory>> m_history;
    QProperty<bool> m_hide{false};
    QProperty<QDateTime> m_dateStart;
    QProperty<QString> m_policyNumber;
    QProperty<QString> m_programName;
};

// The programmes dearer than the employee's own, for the calculator page.
class DmsProgramsState : public NetworkState {
    Q_OBJECT
public:
    DmsProgramsState(DmsRepositoryLookup repository, DmsState& policy, QObject* parent = nullptr);
    ~DmsProgramsState() override;

    static QString emptyListText() {
        return QStringLiteral("Не удалось загрузить доступные для выбора программы полисов ДМС");
    }

    const QList<DmsProgram>& dmsPrograms() const { return m_programs.value(); }
    QBindable<QList<DmsProgram>> bindableDmsPrograms() { return &m_programs; }

    QCoro::Task<void> initialize();
    QCoro::Task<void> loadDmsPrograms();
    // The list emptied first, then loaded again.
    QCoro::Task<void> refresh();
    void dispose();

    // The received programmes that cost more than the current one (0 without one), in order.
    static QList<DmsProgram> dearerThan(const QList<DmsProgram>& received, const std::optional<Dms>& current);

private:
    DmsRepositoryLookup m_repository;
    DmsState& m_policy;
    Lifetime m_lifetime;
    QProperty<QList<DmsProgram>> m_programs;
};

} // namespace zanth::dms
