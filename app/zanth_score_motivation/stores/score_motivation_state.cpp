/*
 * Keeps an employee's score summary and a paged, filtered history, and derives from them the sums
 * and positions that pages show. initialize, refresh and applyFiltersAction empty the history,
 * load the summary and only then a history page, because the history request carries the scheme
 * that the summary may have just chosen. Later pages come from fetchPointsHistory, which works out
 * the page from the rows already held. Each load takes a lifetime guard before it suspends and
 * checks it on resuming, so a store disposed meanwhile is not written to.
 */
#include "score_motivation_state.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/clock.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_score_motivation/services/score_motivation_repository.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QPointer>
#include <QPropertyNotifier>

#include <algorithm>

namespace zanth::score {

namespace {

// The member pointer picks the field to add up, so one loop serves score, sold and
// positionThreshold. Callers pass a concrete scheme, which leaves entries without a scheme out of
// every sum.
qint64 sumOf(const QList<MotivationScoreModel>& entries, OptionalMotivationType type,
             qint64 MotivationScoreModel::*field) {
    qint64 sum = 0;
    for (const MotivationScoreModel& m : entries) {
        // The repository refuses a reply whose sums would not fit, so these never overflow.
        if (m.motivationType == type)
            sum += m.*field;
    }
    return sum;
}

void postNoConnection(QObject* owner, std::function<QCoro::Task<void>()> retry, const char* name) {
    // The retry may run long after the failure, and the callers' lambdas hold a bare this. The
    // QPointer turns null when the owner is destroyed, so the retry is then dropped. The name is
    // kept as a pointer only, which is why it has to be a string literal or live as long.
    QPointer<QObject> guard(owner);
    EventBus::instance().post(NoInternetConnectionException::make(guard, [guard, retry = std::move(retry), name] {
        if (guard)
            spawn(guard.data(), retry, name);
    }));
}

} // namespace

std::optional<QString> ScoreSupportMailboxes::of(OptionalMotivationType type) const {
    if (!type)
        return std::nullopt;
    switch (*type) {
    case MotivationType::scoreMsb:
        return msb;
    case MotivationType::retail:
        return retail;
    case MotivationType::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString motivationTypeTitle(OptionalMotivationType type) {
    if (type == MotivationType::scoreMsb)
        return QStringLiteral("МСБ и МБ");
    if (type == MotivationType::retail)
        return QStringLiteral("Розничный бизнес");
    return QStringLiteral("Неизвестно");
}

ScoreMotivationState::ScoreMotivationState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_c(std::move(collaborators)) {
    reserveBindingStorage(this, m_motivationType, m_scores, m_totalCount, m_history, m_localFilters);
    const QDate today = clock::now().date();
    m_currentMonth = today.month();
    // Integer division maps months to quarters: March gives 5 / 3 = 1, April 6 / 3 = 2 and
    // December 14 / 3 = 4.
    m_quarter = (today.month() + 2) / 3;
    // Reading m_scores inside the binding registers the dependency, so the flag is worked out
    // again whenever the entries change and its observers hear of it.
    m_haveScoreCurrentQuarter.setBinding([this] {
        const QList<MotivationScoreModel> scores = m_scores.value();
        return std::any_of(scores.begin(), scores.end(),
                           [](const MotivationScoreModel& m) { return m.haveScoreCurrentQuarter; });
    });
    // The values are read only to register them as dependencies. A property that a page shows but
    // that is not read here would not move the revision.
    m_revision.setBinding([this] {
        (void)m_motivationType.value();
        (void)m_scores.value();
        (void)m_totalCount.value();
        (void)m_history.value();
        (void)m_localFilters.value();
        (void)bindableIsLoading().value();
        (void)m_historyState.bindableIsLoading().value();
        // A fresh number at every evaluation makes the result differ from the last one, without
        // which the property would not notify.
        return ++m_changes;
    });
}

// Looked up anew at each use, since the session can come and go. A missing lookup function counts
// as no repository.
ScoreMotivationRepository* ScoreMotivationState::repository() const {
    return m_c.repository ? m_c.repository() : nullptr;
}

QList<MotivationType> ScoreMotivationState::motivationTypes() const {
    // Schemes come out in the order of their first entry, once each. Entries without a scheme are
    // skipped.
    QList<MotivationType> types;
    for (const MotivationScoreModel& m : m_scores.value()) {
        if (m.motivationType && !types.contains(*m.motivationType))
            types << *m.motivationType;
    }
    return types;
}

QList<MotivationScoreModel> ScoreMotivationState::motivationScoreRetailList() const {
    QList<MotivationScoreModel> out;
    for (const MotivationScoreModel& m : m_scores.value()) {
        if (m.motivationType == MotivationType::retail)
            out << m;
    }
    return out;
}

QList<MotivationScoreModel> ScoreMotivationState::motivationScoreMSBList() const {
    QList<MotivationScoreModel> out;
    for (const MotivationScoreModel& m : m_scores.value()) {
        if (m.motivationType == MotivationType::scoreMsb)
            out << m;
    }
    return out;
}

std::optional<MotivationScoreModel> ScoreMotivationState::currentUserPosition() const {
    // The two schemes choose differently: retail needs the entry flagged as the current position,
    // while scoreMsb takes its first entry. With two retail entries of which only the second is
    // flagged, the second is returned. Any other scheme, or none, finds nothing.
    const OptionalMotivationType type = m_motivationType.value();
    for (const MotivationScoreModel& m : m_scores.value()) {
        if (type == MotivationType::retail && m.motivationType == MotivationType::retail && m.currentPosition)
            return m;
        if (type == MotivationType::scoreMsb && m.motivationType == MotivationType::scoreMsb)
            return m;
    }
    return std::nullopt;
}

std::optional<QString> ScoreMotivationState::currentPositionType() const {
    if (const auto position = currentUserPosition())
        return position->positionType;
    return std::nullopt;
}

std::optional<MotivationScoreModel> ScoreMotivationState::currentMsb() const {
    for (const MotivationScoreModel& m : m_scores.value()) {
        if (m.motivationType == MotivationType::scoreMsb)
            return m;
    }
    return std::nullopt;
}

bool ScoreMotivationState::haveScoreCurrentQuarter() const {
    return m_haveScoreCurrentQuarter.value();
}

bool ScoreMotivationState::haveScore() const {
    const QList<MotivationScoreModel> scores = m_scores.value();
    return std::any_of(scores.begin(), scores.end(), [](const MotivationScoreModel& m) { return m.haveScore; });
}

qint64 ScoreMotivationState::retailTotalScore() const {
    return sumOf(m_scores.value(), MotivationType::retail, &MotivationScoreModel::score);
}

qint64 ScoreMotivationState::msbTotalScore() const {
    return sumOf(m_scores.value(), MotivationType::scoreMsb, &MotivationScoreModel::score);
}

qint64 ScoreMotivationState::currentTotalScore() const {
    // Everything but retail falls to the small-business sum, including an unset scheme.
    return m_motivationType.value() == MotivationType::retail ? retailTotalScore() : msbTotalScore();
}

qint64 ScoreMotivationState::paymentCount() const {
    return sumOf(m_scores.value(), MotivationType::retail, &MotivationScoreModel::sold);
}

qint64 ScoreMotivationState::positionThreshold() const {
    return sumOf(m_scores.value(), MotivationType::retail, &MotivationScoreModel::positionThreshold);
}

QList<int> ScoreMotivationState::quartersMonth() const {
    const int month = clock::now().date().month();
    // Rounds up to the last month of the quarter: May gives (5 + 2) / 3 * 3 = 6, so the list is 6,
    // 5, 4, latest month first.
    const int last = (month + 2) / 3 * 3;
    return {last, last - 1, last - 2};
}

bool ScoreMotivationState::isShowAllTypes() const {
    return !motivationScoreRetailList().isEmpty() && !motivationScoreMSBList().isEmpty();
}

bool ScoreMotivationState::canLoadMore() const {
    // An unknown total allows a request, which is how the first page gets loaded after reset. With
    // a total of 45, 40 rows allow another page and 45 do not.
    const OptionalCount total = m_totalCount.value();
    return !total || m_history.value().size() < *total;
}

QString ScoreMotivationState::lastSuccessUpdateHumanize() const {
    const auto position = currentUserPosition();
    if (!position)
        return {};
    return QStringLiteral("Актуально на ") + ExtDateTime::ruFormatMonthDay(position->lastUpload).toLower();
}

QCoro::Task<void> ScoreMotivationState::initialize() {
    // dispose ends the lifetime, so a store opened again has to restart it before taking the guard
    // below.
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    reset();
    // The scheme is set before the summary loads. If none is stored, loadPointsSummary picks one,
    // and the history request that follows already uses it.
    m_motivationType = m_c.storedType ? m_c.storedType() : std::nullopt;
    auto summary = loadPointsSummary();
    co_await std::move(summary);
    if (!guard.alive())
        co_return;
    auto history = fetchPointsHistory();
    co_await std::move(history);
    if (!guard.alive())
        co_return;
    if (m_c.startIntro)
        m_c.startIntro();
}

QCoro::Task<void> ScoreMotivationState::refresh() {
    // Unlike initialize, this keeps the scheme and the filters in place and does not run the
    // intro.
    const auto guard = m_lifetime.guard();
    setLoading(false);
    reset();
    auto summary = loadPointsSummary();
    co_await std::move(summary);
    if (!guard.alive())
        co_return;
    auto history = fetchPointsHistory();
    co_await std::move(history);
}

QCoro::Task<void> ScoreMotivationState::applyFiltersAction(ScoreFilters filters) {
    const auto guard = m_lifetime.guard();
    // The filters go in before the history is emptied and requested. Without the reset, the old
    // rows would decide the page number and an old total could stop the request altogether.
    setCustomFilters(filters);
    reset();
    auto summary = loadPointsSummary();
    co_await std::move(summary);
    if (!guard.alive())
        co_return;
    auto history = fetchPointsHistory();
    co_await std::move(history);
}

QCoro::Task<void> ScoreMotivationState::loadPointsSummary() {
    const auto guard = m_lifetime.guard();
    // Leaving before the loading flag is raised matters here, as nothing further down would lower
    // it again.
    ScoreMotivationRepository* repo = repository();
    if (!repo)
        co_return;
    setLoading(true);
    auto loading = repo->fetchUserScoreInfo();
    const ListLoadResult<MotivationScoreModel> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    if (result.isSuccess()) {
        // An empty success keeps the entries already held.
        const QList<MotivationScoreModel> items = result.items.value_or(QList<MotivationScoreModel>());
        if (!items.isEmpty()) {
            m_scores = items;
            // The first entry's scheme is taken only when none is stored, so a choice made earlier
            // survives each reload. changeMotivation also saves it.
            const OptionalMotivationType stored = m_c.storedType ? m_c.storedType() : std::nullopt;
            if (!stored)
                changeMotivation(items.first().motivationType);
        }
    } else if (result.noConnection) {
        postNoConnection(this, [this] { return loadPointsSummary(); }, "ScoreMotivationState::loadPointsSummary");
    } else {
        setError(result.errorMessage());
    }
    setLoading(false);
}

QCoro::Task<void> ScoreMotivationState::fetchPointsHistory() {
    if (m_historyState.isLoading() || !canLoadMore())
        co_return;
    ScoreMotivationRepository* repo = repository();
    if (!repo)
        co_return;
    const auto guard = m_lifetime.guard();
    m_historyState.clearState();
    m_historyState.setLoading(true);
    // Counts the full pages held: no rows ask for page 0, two full pages of rows ask for page 2.
    const qint64 page = m_history.value().size() / kHistoryPageSize;
    ScoreFilters filters = m_localFilters.value();
    // Without filters the request is narrowed to the current month and year. The defaults go into
    // a local copy, so m_localFilters stays empty and a page does not show them as chosen.
    if (filters.isEmpty()) {
        filters << ScoreMotivationFilter::byMonth(m_currentMonth)
                << ScoreMotivationFilter::byYear(0, QString::number(clock::now().date().year()));
    }
    auto loading = repo->fetchList(page == 0, filters, m_motivationType.value(), page);
    const ListLoadResult<ScoreMotivationHistory> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.items && !result.items->isEmpty()) {
        // Only the first item is read: it carries both the rows of this page and the totals of the
        // whole selection.
        const ScoreMotivationHistory& first = result.items->first();
        const QList<ProductDetail> before = m_history.value();
        // The totals are plain fields that notify nobody. Setting them before the two properties
        // below means that a page woken by the revision already reads the new figures.
        if (page == 0)
            setFilteredTotals(first.score, first.count, first.sumOpp, first.sumKpr);
        m_totalCount = result.total;
        m_history = before + first.details;
        // An empty page ends the paging: asking again would only bring the same nothing.
        if (first.details.isEmpty())
            m_totalCount = qint64(before.size());
    } else if (!result.isSuccess()) {
        if (result.noConnection)
            postNoConnection(this, [this] { return fetchPointsHistory(); }, "ScoreMotivationState::fetchPointsHistory");
        else
            m_historyState.setError(result.errorMessage());
    }
    m_historyState.setLoading(false);
}

void ScoreMotivationState::setFilteredTotals(qint64 score, qint64 count, qint64 opp, qint64 kpr) {
    m_scoreFiltered = score;
    m_paymentCountFiltered = count;
    m_oppFiltered = opp;
    m_kprFiltered = kpr;
}

void ScoreMotivationState::changeMotivation(OptionalMotivationType type) {
    // Only the scheme changes here, both in memory and in storage. The history loaded under the
    // old scheme stays until the caller resets it.
    m_motivationType = type;
    if (m_c.storeType)
        m_c.storeType(type);
}

void ScoreMotivationState::setCustomFilters(const ScoreFilters& filters) {
    m_localFilters = filters;
}

void ScoreMotivationState::removeFilter(const ScoreMotivationFilter& filter) {
    ScoreFilters filters = m_localFilters.value();
    // Removes the first equal filter. If there is none, the list stays as it was, but the history
    // is still loaded again from page 0.
    const auto at = std::find(filters.begin(), filters.end(), filter);
    if (at != filters.end())
        filters.erase(at);
    m_localFilters = filters;
    reset();
    spawn(this, [this] { return fetchPointsHistory(); }, "ScoreMotivationState::fetchPointsHistory");
}

void ScoreMotivationState::reset() {
    // The two go together: the page number comes from the row count, and a leftover total could
    // make canLoadMore refuse. The filtered totals stay until page 0 arrives.
    m_totalCount = std::nullopt;
    m_history = QList<ProductDetail>();
}

void ScoreMotivationState::dispose() {
    // Ending the lifetime comes first, so that loads still waiting stop at their guard and do not
    // refill what is cleared below. The scheme is cleared in memory only, bypassing
    // changeMotivation, so the stored choice remains.
    m_lifetime.end();
    m_motivationType = std::nullopt;
    m_scores = QList<MotivationScoreModel>();
    m_localFilters = ScoreFilters();
    reset();
}

void ScoreMotivationState::clearSession() {
    dispose();
    // refresh and the single loads do not restart an ended lifetime themselves, so it is made
    // usable again here.
    m_lifetime.restart();
    setFilteredTotals(0, 0, 0, 0);
    // A load cut off by its guard returns before lowering its own loading flag, so the flag is
    // lowered here.
    setLoading(false);
    setError(QString());
    m_historyState.clearState();
}

} // namespace zanth::score
