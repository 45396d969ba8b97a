/*
 * Keeps the employee's policy and the list of programmes dearer than it, both loaded through a
 * repository looked up at each load. A load takes a lifetime guard, awaits the reply, drops it if
 * the lifetime has ended meanwhile, and otherwise publishes the data or the failure. The
 * programmes are filtered against the policy held when their reply arrives, so the policy should
 * be loaded first. The policy store also works out the default start date and collects the
 * calculation history.
 */
#include "dms_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_dms_and_insurance/repository/dms_repository.h"

namespace zanth::dms {

namespace {

const QString kPolicyFailure = QStringLiteral("Не удалось загрузить информацию ДМС полиса");

} // namespace

DmsState::DmsState(DmsRepositoryLookup repository, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)) {
    m_dateStart = ExtDateTime::nearestMonthFirstDay(clock::now());
    // Both texts are bindings on m_dms, so they follow each load and turn empty when dispose drops
    // the policy.
    m_policyNumber.setBinding([this] {
        const std::optional<Dms>& dms = m_dms.value();
        return dms ? dms->policyNumber.value_or(QString()) : QString();
    });
    m_programName.setBinding([this] {
        const std::optional<Dms>& dms = m_dms.value();
        return dms && dms->dmsProgram ? dms->dmsProgram->name : QString();
    });
}

DmsState::~DmsState() { m_lifetime.end(); }

QCoro::Task<void> DmsState::initialize() {
    auto loading = loadDms();
    co_await std::move(loading);
    setDateStartCalcDms();
}

QCoro::Task<void> DmsState::loadDms(bool lazyLoading) {
    // Only a load that shows loading sets this flag. While one runs, further calls return at once,
    // lazy ones included; a running lazy load blocks nobody.
    if (isLoading())
        co_return;
    // dispose ends the lifetime, so the first load after a logout has to restart it before taking
    // its guard.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    if (!lazyLoading)
        setLoading(true);
    DmsRepository* repository = m_repository ? m_repository() : nullptr;
    // Preset to a failure, so that a session without a repository goes through handleLoad like a
    // failed request.
    LoadResult<Dms> result = LoadResult<Dms>::failure(kPolicyFailure);
    if (repository) {
        auto fetching = repository->fetchDms();
        result = co_await std::move(fetching);
    }
    // A reply that comes after the logout belongs to the user who left.
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    handleLoad(result);
    if (!lazyLoading)
        setLoading(false);
}

void DmsState::handleLoad(const LoadResult<Dms>& result) {
    clearError();
    if (result.isSuccess()) {
        // Absent data is stored too and means no policy. The failure branches below leave the
        // previous policy in place.
        m_dms = result.data;
        return;
    }
    if (result.noConnection) {
        // No error is set here; the event carries the retry instead, which is a plain load even
        // when the failed one was lazy.
        EventBus::instance().post(NoInternetConnectionException::make(
            m_lifetime.guard(), [this] { spawn(this, loadDms(), "DmsState::loadDms"); }));
        return;
    }
    setError(result.errorMessage());
}

void DmsState::setDateStartCalcDms() {
    const QDateTime now = clock::now();
    // The next month's first day counts only if ten days from now still fall in this month. 20
    // June plus ten is 30 June, giving 1 July; 21 June plus ten is 1 July, giving 1 August.
    const QDateTime later = now.addSecs(10 * 86400);
    const bool sameMonth = later.date().year() == now.date().year() && later.date().month() == now.date().month();
    const QDateTime start = ExtDateTime::nextMonthFirstDay(now, sameMonth ? 1 : 2);
    m_dateStart = start;
    // From 22 October the start is 1 December, and in December it falls in the next year; both
    // hide the calculator. Nothing here sets the flag back to false.
    if (start.date().month() == 12 || start.date().year() != now.date().year())
        m_hide = true;
}

void DmsState::addCalculateHistory(const CalculateHistory& entry) {
    // The list is copied and assigned back because a QProperty notifies its observers only when it
    // is set.
    QList<CalculateHistory> history = m_history.value();
    history.append(entry);
    m_history = std::move(history);
}

void DmsState::calculateHistoryClear() { m_history = QList<CalculateHistory>(); }

void DmsState::dispose() {
    m_lifetime.end();
    PropertyBatch batch;
    // A load cut off by the logout returns before it resets the flag; left true, it would make the
    // next loadDms return at once.
    setLoading(false);
    m_dms = std::nullopt;
    m_history = QList<CalculateHistory>();
}

DmsProgramsState::DmsProgramsState(DmsRepositoryLookup repository, DmsState& policy, QObject* parent)
    : NetworkState(parent), m_repository(std::move(repository)), m_policy(policy) {}

DmsProgramsState::~DmsProgramsState() { m_lifetime.end(); }

QCoro::Task<void> DmsProgramsState::initialize() {
    auto loading = loadDmsPrograms();
    co_await std::move(loading);
}

QList<DmsProgram> DmsProgramsState::dearerThan(const QList<DmsProgram>& received, const std::optional<Dms>& current) {
    const double cost = current && current->dmsProgram ? current->dmsProgram->cost : 0;
    QList<DmsProgram> out;
    // Strictly dearer: with a current cost of 30000, a programme at 30000 is left out and one at
    // 45000 stays.
    for (const DmsProgram& program : received)
        if (program.cost > cost)
            out.append(program);
    return out;
}

QCoro::Task<void> DmsProgramsState::loadDmsPrograms() {
    const auto guard = m_lifetime.guard();
    begin();
    DmsRepository* repository = m_repository ? m_repository() : nullptr;
    LoadResult<QList<DmsProgram>> result =
        LoadResult<QList<DmsProgram>>::failure(QStringLiteral("Не удалось загрузить программы ДМС"));
    if (repository) {
        auto fetching = repository->fetchProgramsDms();
        result = co_await std::move(fetching);
    }
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    if (!finish(result, [this] { spawn(this, loadDmsPrograms(), "DmsProgramsState::loadDmsPrograms"); }, false))
        co_return;
    // Only an empty reply is an error. If programmes came but none is dearer, the list ends up
    // empty with no error set.
    if (!result.data || result.data->isEmpty()) {
        setError(emptyListText());
        co_return;
    }
    // Filtered once, on arrival; a policy that changes later does not filter the list again.
    m_programs = dearerThan(*result.data, m_policy.dms());
}

QCoro::Task<void> DmsProgramsState::refresh() {
    // Emptied before the request, so a failed reload leaves no old programmes to choose from.
    m_programs = QList<DmsProgram>();
    auto loading = loadDmsPrograms();
    co_await std::move(loading);
}

void DmsProgramsState::dispose() {
    m_lifetime.end();
    PropertyBatch batch;
    clearState();
    m_programs = QList<DmsProgram>();
}

} // namespace zanth::dms
