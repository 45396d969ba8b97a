/*
 * Keeps the loaded claims in one map by id and derives every tab's list from it, so a change to
 * the map is followed by claimsChanged. Initialization loads the claim types first and then the
 * option lists that those types call for; fetchList adds pages for the current filter. Three marks
 * tell whether a reply is still wanted: the lifetime guard for the session, m_listGeneration for a
 * reset list and m_filterVersion for a changed filter. After changeFilter, reset must run for the
 * tabs of a new entry to become active.
 */
#include "claims_state.h"

#include "zanth_claims/services/claims_repository.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/stores/base/binding_storage.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace zanth::claims {

namespace {

Q_LOGGING_CATEGORY(lcClaims, "zanth.claims")

constexpr int kPageSize = 10;

} // namespace

const QList<ClaimFilterType>& filterTypesWithoutFiles() {
    static const QList<ClaimFilterType> tabs{ClaimFilterType::all, ClaimFilterType::inWork, ClaimFilterType::completed};
    return tabs;
}

// Without an entry neither comparison holds, so all tabs are returned.
QList<ClaimFilterType> tabsOfEntry(std::optional<ClaimsEntryType> entry) {
    if (entry == ClaimsEntryType::workAndSalary || entry == ClaimsEntryType::supplyRequests)
        return filterTypesWithoutFiles();
    return allClaimFilterTypes();
}

// One tab's paging state, its list and the model that follows the list. Tabs are held through
// unique_ptr, so the address of list given to the model does not move.
struct ClaimsState::Tab {
    explicit Tab(QObject* owner)
        : context(new FilterContextState(owner)),
          model(new ClaimsModel([](const ClaimPtr& claim) { return static_cast<qint64>(claim->id); }, owner)) {
        // Two pointers to the same claim are equal without a look inside; contents are compared
        // only when both are set, so a null is not dereferenced.
        model->setEquality([](const ClaimPtr& a, const ClaimPtr& b) { return a == b || (a && b && *a == *b); });
        model->follow(&list);
    }
    // Kept for the store's life, so that pages bound to them stay bound across entries.
    FilterContextState* context;
    ClaimsModel* model;
    QProperty<QList<ClaimPtr>> list;
    // Whether the tab belongs to the entry being shown; reset decides it.
    bool active = false;
};

ClaimsState::ClaimsState(Collaborators collaborators, QObject* parent)
    : NetworkState(parent), m_collaborators(std::move(collaborators)) {
    reserveBindingStorage(this, m_types, m_currentClaim, m_isInitialized);
    // All tabs are made up front, so the at() lookups below find an entry for each type in
    // allClaimFilterTypes().
    for (ClaimFilterType tab : allClaimFilterTypes())
        m_tabs.emplace(tab, std::make_unique<Tab>(this));
}

ClaimsState::~ClaimsState() = default;

// Loads nothing and leaves the lists alone. The new version keeps a reply asked for under the
// former filter from being filed, even if the new filter equals the old one.
void ClaimsState::changeFilter(const ClaimFilter& filter) {
    m_currentFilter = filter;
    ++m_filterVersion;
}

QList<ClaimPtr> ClaimsState::claimsOf(ClaimFilterType tab) const { return m_tabs.at(tab)->list.value(); }

ClaimsModel* ClaimsState::claimsFilter(ClaimFilterType tab) const { return m_tabs.at(tab)->model; }

// Null for a tab outside the current entry, which fetchList and canLoadMore take as nothing to
// load; tabContext gives the context regardless.
FilterContextState* ClaimsState::filterContext(ClaimFilterType tab) const {
    const Tab& t = *m_tabs.at(tab);
    return t.active ? t.context : nullptr;
}

FilterContextState& ClaimsState::tabContext(ClaimFilterType tab) const { return *m_tabs.at(tab)->context; }

QList<ClaimTypeModel> ClaimsState::typesIn(const QList<ClaimType>& group) const {
    QList<ClaimTypeModel> found;
    for (const ClaimTypeModel& model : m_types.value()) {
        if (group.contains(model.type))
            found << model;
    }
    return found;
}

QList<ClaimTypeModel> ClaimsState::supplyTypes() const { return typesIn(supplyClaimTypes()); }
QList<ClaimTypeModel> ClaimsState::request8888Types() const { return typesIn(request8888ClaimTypes()); }
QList<ClaimTypeModel> ClaimsState::workAndSalaryTypes() const { return typesIn(salaryTypes() + workTypes()); }
QList<ClaimTypeModel> ClaimsState::claimWorkTypes() const { return typesIn(workTypes()); }
QList<ClaimTypeModel> ClaimsState::claimSalaryTypes() const { return typesIn(salaryTypes()); }
QList<ClaimTypeModel> ClaimsState::passBlockingTypes() const { return typesIn(passBlockingClaimTypes()); }

// The offered kinds without the excluded ones. This list is sent along with list requests and also
// decides which option lists fetchSubtypes asks for.
QList<ClaimType> ClaimsState::claimTypes() const {
    QList<ClaimType> list;
    for (const ClaimTypeModel& model : m_types.value()) {
        if (!excludedClaimTypes().contains(model.type))
            list << model.type;
    }
    return list;
}

namespace {
bool anyIn(const QList<ClaimTypeModel>& types, const QList<ClaimType>& group) {
    return std::any_of(types.begin(), types.end(), [&group](const ClaimTypeModel& m) { return group.contains(m.type); });
}
} // namespace

bool ClaimsState::showSupplyClaimsEntry(const QList<ClaimTypeModel>& types) { return anyIn(types, supplyClaimTypes()); }
bool ClaimsState::showRecruitmentEntry(const QList<ClaimTypeModel>& types) { return anyIn(types, recruitmentTypes()); }
bool ClaimsState::showMaterialAidEntry(const QList<ClaimTypeModel>& types) { return anyIn(types, materialAidTypes()); }
bool ClaimsState::showClaimsEntries(const QList<ClaimTypeModel>& types) {
    return showSupplyClaimsEntry(types) || showRecruitmentEntry(types);
}

// Answers whether the current entry still has something to offer; refresh leaves the page when it
// does not. Feedback depends on no loaded type, while the other entries give false until the types
// have arrived.
bool ClaimsState::isEntryTypeIncluded() const {
    const QList<ClaimTypeModel> types = m_types.value();
    if (!m_currentFilter.entryType)
        return false;
    switch (*m_currentFilter.entryType) {
    case ClaimsEntryType::workAndSalary:
        return !workAndSalaryTypes().isEmpty();
    case ClaimsEntryType::request8888:
        return !request8888Types().isEmpty();
    case ClaimsEntryType::supplyRequests:
        return showSupplyClaimsEntry(types);
    case ClaimsEntryType::materialAid:
        return showMaterialAidEntry(types);
    case ClaimsEntryType::recruitment:
        return showRecruitmentEntry(types);
    case ClaimsEntryType::feedbackRequests:
        return true;
    }
    return false;
}

// With 10 claims shown and a total of 23 there is more; at 23 of 23 there is not. An inactive tab
// counts as a total of zero.
bool ClaimsState::canLoadMore(ClaimFilterType tab) const {
    const FilterContextState* context = filterContext(tab);
    const int total = context ? context->total() : 0;
    return claimsOf(tab).size() < total;
}

std::optional<ClaimTypeModel> ClaimsState::claimTypeByCode(ClaimType type) const {
    for (const ClaimTypeModel& model : m_types.value()) {
        if (model.type == type)
            return model;
    }
    return std::nullopt;
}

bool ClaimsState::isTypeIncluded(ClaimType type) const { return claimTypeByCode(type).has_value(); }

// Looks through all option lists and takes the first match; an unknown code gives an empty string.
QString ClaimsState::subtypeTitleByCode(const QString& code) const {
    for (const QList<ClaimModel>& list : m_subtypes) {
        for (const ClaimModel& model : list) {
            if (model.code == code)
                return model.description;
        }
    }
    return {};
}

// Rebuilds all tabs from the map, newest first, with each tab filtering by status on its own. The
// sort dereferences every pointer, so nulls must be kept out of m_claims, as addClaims and
// handleClaim do.
void ClaimsState::claimsChanged() {
    QList<ClaimPtr> all = m_claims.values();
    std::stable_sort(all.begin(), all.end(), [](const ClaimPtr& a, const ClaimPtr& b) { return a->created > b->created; });
    for (auto& [type, tab] : m_tabs) {
        QList<ClaimPtr> shown;
        for (const ClaimPtr& claim : all) {
            if (isIncludeStatus(type, claim->status))
                shown << claim;
        }
        tab->list = shown;
    }
}

// Inserting by id replaces a claim already held, so overlapping pages bring no duplicates. The
// tabs are rebuilt once per page, not per claim.
void ClaimsState::addClaims(const QList<ClaimPtr>& page) {
    for (const ClaimPtr& claim : page) {
        if (claim)
            m_claims.insert(claim->id, claim);
    }
    claimsChanged();
}

void ClaimsState::handleClaim(const ClaimPtr& claim) {
    if (!claim)
        return;
    // While the material aid list is open, a new claim of another kind is not let in, as it would
    // appear among claims it does not belong to. A claim already held is updated whatever its
    // kind.
    if (!m_claims.contains(claim->id) && m_currentFilter.entryType == ClaimsEntryType::materialAid &&
        !materialAidTypes().contains(claim->claimType))
        return;
    m_claims.insert(claim->id, claim);
    claimsChanged();
}

// Empties the lists and prepares the tabs of the current entry, keeping the filter itself. It does
// not load; callers start fetchList afterwards.
void ClaimsState::reset() {
    clearState();
    // A list reply still on its way now carries an older generation and will be dropped, so it
    // cannot refill the emptied map.
    ++m_listGeneration;
    m_claims.clear();
    claimsChanged();
    const QList<ClaimFilterType> active = tabsOfEntry(m_currentFilter.entryType);
    for (auto& [type, tab] : m_tabs) {
        tab->active = active.contains(type);
        tab->context->clearState();
        // With a total of zero canLoadMore says no until the first page has set the real one.
        tab->context->setTotal(0);
        tab->context->setFirstLoaded(false);
        tab->context->setLoadingMore(false);
    }
}

// Joins a run in progress or starts one. Once a run has finished, a further call loads everything
// again; callers that want it once check isInitialized() first.
QCoro::Task<void> ClaimsState::initialize() {
    const auto guard = m_lifetime.guard();
    // The completer is copied because clearSession may reset m_initDone while this caller is
    // waiting.
    if (m_initRunning && m_initDone) {
        // The running one serves this caller too: a second one would ask for everything again.
        const Completer done = *m_initDone;
        auto waiting = done.wait();
        co_await std::move(waiting);
        co_return;
    }
    auto initializing = runInitialization();
    co_await std::move(initializing);
}

// Types go before subtypes because fetchSubtypes picks its requests from the types just loaded.
// Failed requests do not stop the run: initialized means that both steps have ended, not that they
// brought data.
QCoro::Task<void> ClaimsState::runInitialization() {
    const auto guard = m_lifetime.guard();
    m_stateInitStarted = true;
    m_isInitialized = false;
    m_initRunning = true;
    m_initDone.emplace();
    const Completer done = *m_initDone;
    auto fetchingTypes = fetchTypes();
    co_await std::move(fetchingTypes);
    if (guard.alive()) {
        auto fetchingSubtypes = fetchSubtypes();
        co_await std::move(fetchingSubtypes);
    }
    // After a session change the flags belong to the new session, so a run from the old one leaves
    // them alone.
    if (guard.alive()) {
        m_initRunning = false;
        m_isInitialized = true;
    }
    // Completed whatever happened, so that no waiter is left behind.
    Completer finished = done;
    finished.complete();
}

// Reloads the list if initialization was started before, otherwise initializes first. The list
// load is spawned rather than awaited, so this may end before the claims arrive.
QCoro::Task<void> ClaimsState::refresh() {
    const auto guard = m_lifetime.guard();
    // A first load still running is waited for, since the list request and the check of the entry
    // both need the types.
    if (!m_isInitialized && m_initDone) {
        const Completer done = *m_initDone;
        auto waiting = done.wait();
        co_await std::move(waiting);
        if (!guard.alive())
            co_return;
    }
    if (m_stateInitStarted) {
        reset();
        spawn(this, [this] { return fetchList(); }, "ClaimsState::fetchList");
    } else {
        auto initializing = initialize();
        co_await std::move(initializing);
        if (!guard.alive())
            co_return;
        // A list opened before the workspace (a link, a location brought back) has its first page
        // asked for too, or it would wait on its skeleton until pulled.
        if (m_isInitialized && m_currentFilter.entryType && isEntryTypeIncluded()) {
            reset();
            spawn(this, [this] { return fetchList(); }, "ClaimsState::fetchList");
        }
    }
    // The entry is checked again inside the timer, as the filter may have changed by then. Passing
    // this as context drops the call if the store is destroyed, and the guard drops it after a
    // session change.
    if (m_currentFilter.entryType) {
        // After the frame: the page that asked is drawn before it is left.
        QTimer::singleShot(0, this, [this, guard] {
            if (guard.alive() && !isEntryTypeIncluded() && m_collaborators.goToWorkspace)
                m_collaborators.goToWorkspace();
        });
    }
}

// Types and option lists stay, but with m_stateInitStarted down the next refresh initializes anew
// and replaces them.
void ClaimsState::dispose() {
    reset();
    m_isInitialized = false;
    m_stateInitStarted = false;
}

// The lifetime ends before the waiters are released, so that those who check their guard on waking
// find it dead and stop. Without completing m_initDone here they would hang on until the old run
// ended.
void ClaimsState::clearSession() {
    m_lifetime.end();
    m_lifetime.restart();
    if (m_initDone)
        m_initDone->complete();
    m_initDone.reset();
    m_initRunning = false;
    dispose();
    m_types = QList<ClaimTypeModel>();
    m_subtypes.clear();
    m_currentClaim = ClaimPtr();
    m_currentFilter = ClaimFilter();
    // The filter was replaced without changeFilter, so its version is raised by hand.
    ++m_filterVersion;
}

// Empties the types first and publishes the new ones in a single assignment, so listeners do not
// see a half-built list. After a failure the list stays empty.
QCoro::Task<void> ClaimsState::fetchTypes() {
    const auto guard = m_lifetime.guard();
    m_types = QList<ClaimTypeModel>();
    auto fetchingTypes = fetchTypesBySubtype(ClaimSubtype::types);
    const QList<ClaimModel> models = co_await std::move(fetchingTypes);
    if (!guard.alive())
        co_return;
    QList<ClaimTypeModel> types;
    for (const ClaimModel& model : models) {
        const std::optional<ClaimType> type = claimTypeFromString(model.code);
        // A code this program does not know is logged and left out, and the other types still
        // load.
        if (!type) {
            qCDebug(lcClaims) << "skipping the unknown claim type" << model.code;
            continue;
        }
        types << ClaimTypeModel{*type, model.description};
    }
    m_types = types;
}

// Gives an empty list on failure, without a repository and after the session ended, so callers
// cannot tell these from an empty reply.
QCoro::Task<QList<ClaimModel>> ClaimsState::fetchTypesBySubtype(ClaimSubtype subtype) {
    const auto guard = m_lifetime.guard();
    ClaimsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!repository)
        co_return QList<ClaimModel>();
    clearState();
    setLoading(true);
    auto fetchingTypes = repository->fetchTypes(subtype);
    const ListLoadResult<ClaimModel> result = co_await std::move(fetchingTypes);
    if (!guard.alive())
        co_return QList<ClaimModel>();
    QPointer<ClaimsState> self(this);
    finish(result, [self, subtype] {
        if (self)
            spawn(self.data(), [self, subtype]() -> QCoro::Task<void> {
                auto fetchingTypes = self->fetchTypesBySubtype(subtype);
                co_await std::move(fetchingTypes);
            }, "ClaimsState::fetchTypesBySubtype");
    });
    co_return result.isSuccess() ? result.items.value_or(QList<ClaimModel>()) : QList<ClaimModel>();
}

QCoro::Task<void> ClaimsState::fetchSubtypes() {
    const auto guard = m_lifetime.guard();
    setLoading(true);
    m_subtypes.clear();
    const QList<ClaimType> offered = claimTypes();
    QList<ClaimSubtype> wanted;
    for (ClaimSubtype subtype : {ClaimSubtype::currency, ClaimSubtype::payingCard, ClaimSubtype::payingSystem,
                                 ClaimSubtype::promo, ClaimSubtype::vacancy, ClaimSubtype::workplace8888,
                                 ClaimSubtype::officeEquipment8888, ClaimSubtype::telephony8888,
                                 ClaimSubtype::dazezNotes8888, ClaimSubtype::learningPortal8888,
                                 ClaimSubtype::brightdesk8888, ClaimSubtype::vdi8888, ClaimSubtype::printSettings8888,
                                 ClaimSubtype::remoteAccess8888, ClaimSubtype::consultation8888}) {
        // An option list is asked for only when the claim type that uses it is offered; with none
        // of the trigger types offered, no request is made.
        const std::optional<ClaimType> trigger = claimSubtypeTrigger(subtype);
        if (trigger && offered.contains(*trigger))
            wanted << subtype;
    }
    // All at once, each on its own request; each list lands as its reply comes.
    std::vector<QCoro::Task<QList<ClaimModel>>> loads;
    loads.reserve(static_cast<std::size_t>(wanted.size()));
    // A QCoro task starts running when it is called, so all requests are out before the first one
    // is awaited below.
    for (ClaimSubtype subtype : wanted)
        loads.push_back(fetchTypesBySubtype(subtype));
    // Awaiting in the order of wanted pairs loads[i] with wanted[i]. A list that arrives early is
    // filed after those ahead of it.
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        auto& loading = loads[static_cast<std::size_t>(i)];
        const QList<ClaimModel> list = co_await std::move(loading);
        if (!guard.alive())
            co_return;
        m_subtypes.insert(wanted[i], list);
    }
    setLoading(false);
}

// Loads the next page for the tab of the current filter. It does nothing for an inactive tab,
// without a repository or while that tab is already loading, which keeps one page from being asked
// for twice.
QCoro::Task<void> ClaimsState::fetchList() {
    const auto guard = m_lifetime.guard();
    const ClaimFilterType tabType = m_currentFilter.filterType;
    FilterContextState* context = filterContext(tabType);
    ClaimsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!context || context->isLoading() || !repository)
        co_return;
    clearState();
    // Filter and marks are copied before the wait, because changeFilter or reset may run in the
    // meantime.
    const quint64 version = m_filterVersion;
    const quint64 generation = m_listGeneration;
    const ClaimFilter filter = m_currentFilter;
    context->setLoading(true);
    // The page follows from what is shown: 0 claims give page 0, 10 give page 1, and 14, say after
    // claims were added by hand, give page 1 again. The overlap merges by id.
    const std::int64_t page = claimsOf(tabType).size() / kPageSize;
    auto fetchingList = repository->fetchList(filter, page, claimTypes());
    const ListLoadResult<ClaimPtr> result = co_await std::move(fetchingList);
    // After a reset the context already serves the newer list, so it is left untouched, its
    // loading flag included.
    if (!guard.alive() || generation != m_listGeneration)
        co_return;
    // Unlike a new generation, a changed filter still lets the call finish: the claims are not
    // filed, but the loading flag of this tab is lowered.
    const bool current = version == m_filterVersion;
    QPointer<ClaimsState> self(this);
    if (result.isSuccess()) {
        if (current) {
            // With a total of 25, growing from 10 to 20 keeps 25 and paging goes on. If 20 stay
            // 20, the total becomes min(25, 20) = 20 and canLoadMore turns false.
            const qsizetype before = claimsOf(tabType).size();
            addClaims(result.items.value_or(QList<ClaimPtr>()));
            context->setFirstLoaded(true);
            const qsizetype after = claimsOf(tabType).size();
            // A page that brings nothing new ends the paging, whatever the total says: the
            // same page would only be asked for again and again.
            const std::int64_t total = after > before ? result.total : std::min<std::int64_t>(result.total, after);
            // The clamp turns a negative total into zero and keeps a huge one within the range of
            // int.
            context->setTotal(static_cast<int>(std::clamp<std::int64_t>(total, 0, 1'000'000'000)));
        }
    } else {
        finish(result, [self] {
            if (self)
                spawn(self.data(), [self] { return self->fetchList(); }, "ClaimsState::fetchList");
        });
        // A failure also counts as the first load, so the page stops waiting and can show the
        // error.
        if (current)
            context->setFirstLoaded(true);
    }
    context->setLoading(false);
}

// fetchList works on the tab of the current filter, so tab has to be that one for its list to
// grow.
QCoro::Task<void> ClaimsState::loadMore(ClaimFilterType tab) {
    const auto guard = m_lifetime.guard();
    FilterContextState* context = filterContext(tab);
    if (context && context->isLoadingMore())
        co_return;
    if (!canLoadMore(tab))
        co_return;
    if (context)
        context->setLoadingMore(true);
    auto fetchingList = fetchList();
    co_await std::move(fetchingList);
    if (!guard.alive())
        co_return;
    // The context is looked up again because the entry may have changed during the wait, and a tab
    // that is now inactive gives null.
    if (FilterContextState* after = filterContext(tab))
        after->setLoadingMore(false);
}

// The claim becomes the current one; with isHandleClaim it is also offered to the lists, where
// handleClaim may still turn it away.
QCoro::Task<void> ClaimsState::loadClaimById(qint64 id, bool isHandleClaim) {
    const auto guard = m_lifetime.guard();
    ClaimsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!repository)
        co_return;
    setLoading(true);
    auto loadingClaim = repository->loadById(id);
    const LoadResult<ClaimPtr> result = co_await std::move(loadingClaim);
    if (!guard.alive())
        co_return;
    if (result.isSuccess() && result.data && *result.data) {
        setCurrentClaim(*result.data);
        if (isHandleClaim)
            handleClaim(*result.data);
        setLoading(false);
        co_return;
    }
    QPointer<ClaimsState> self(this);
    finish(result, [self, id, isHandleClaim] {
        if (self)
            spawn(self.data(), [self, id, isHandleClaim] { return self->loadClaimById(id, isHandleClaim); },
                  "ClaimsState::loadClaimById");
    });
}

// False covers a failed request, a missing repository and a session that ended during the wait.
QCoro::Task<bool> ClaimsState::deleteClaim(qint64 id) {
    const auto guard = m_lifetime.guard();
    ClaimsRepository* repository = m_collaborators.repository ? m_collaborators.repository() : nullptr;
    if (!repository)
        co_return false;
    setError(QString());
    setLoading(true);
    auto deleting = repository->deleteClaimById(id);
    const LoadResult<bool> result = co_await std::move(deleting);
    if (!guard.alive())
        co_return false;
    QPointer<ClaimsState> self(this);
    if (finish(result, [self, id] {
            if (self)
                spawn(self.data(), [self, id]() -> QCoro::Task<void> {
                    auto again = self->deleteClaim(id);
                    co_await std::move(again);
                }, "ClaimsState::deleteClaim");
        })) {
        // The claim leaves the map only after the service confirmed, so a failed deletion keeps it
        // in its tabs.
        m_claims.remove(id);
        claimsChanged();
        co_return true;
    }
    co_return false;
}

} // namespace zanth::claims
