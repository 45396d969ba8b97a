/*
 * Turns a typed term, three optional filters or a fixed list of people into the list a picker
 * shows, and keeps track of who is picked. The constructor sets up bindings, so the visible list
 * and the flags follow their source properties without being assigned. search() and the filter
 * setters change those sources and then go through fetchProfiles(), which marks a request with a
 * transaction id and drops a reply whose id is no longer current. The selection is a separate list
 * keyed by user id, so it survives new searches and result resets.
 */
#include "contact_selection_page_state.h"

#include "zanth_common/stores/base/property_batch.h"
#include "zanth_messenger/models/transaction_id.h"
#include "zanth_messenger/services/messenger_repository.h"
#include "zanth_messenger/utils/binding_guard.h"

#include <QDebug>
#include <QSet>

#include <exception>

namespace zanth::messenger {

namespace {

// Null, empty and blank values all count as no filter.
bool contactFilterIsSet(const std::optional<QString>& value) {
    return value && !value->trimmed().isEmpty();
}

} // namespace

ContactSelectionPageState::ContactSelectionPageState(bool canSkip, QStringList excludedUserIds,
                                                     QList<MatrixProfile> scopeProfiles, bool showSelection,
                                                     ContactSelectionMode mode,
                                                     std::function<MessengerRepository*()> repository,
                                                     QObject* parent)
    : NetworkState(parent), m_canSkip(canSkip), m_excludedUserIds(std::move(excludedUserIds)),
      m_scopeProfiles(std::move(scopeProfiles)), m_showSelection(showSelection), m_mode(mode),
      m_repository(std::move(repository)) {
    // With scope profiles the term is matched here, ignoring case: "AN" becomes "an" and finds
    // "Ivan", an empty term matches everyone who has a display name, and a person without one is
    // left out. Directory results only lose the excluded ids, since the request already carried
    // the term. Reading the term and the fetched list before the choice makes the binding depend
    // on both in either mode.
    m_profiles.setBinding([this] {
        reserveBindingDependencies();
        const QString term = m_searchTerm.value().toLower();
        const QList<MatrixProfile> fetched = m_fetchedProfiles.value();
        const QSet<QString> excluded(m_excludedUserIds.begin(), m_excludedUserIds.end());
        QList<MatrixProfile> listed;
        const QList<MatrixProfile>& source = isScopeSearch() ? m_scopeProfiles : fetched;
        for (const MatrixProfile& profile : source) {
            if (excluded.contains(profile.userId))
                continue;
            if (isScopeSearch() && !(profile.displayName && profile.displayName->toLower().contains(term)))
                continue;
            listed.append(profile);
        }
        return listed;
    });
    m_hasSelected.setBinding([this] { return !m_selectedProfiles.value().isEmpty(); });
    // The mode and m_showSelection do not change after construction, so && may skip the property
    // read without the binding missing a later update.
    m_displaySelectedChips.setBinding(
        [this] { return m_showSelection && m_hasSelected.value() && m_mode == ContactSelectionMode::multi; });
    // Outside multi mode the result is simply m_canSkip.
    m_displayBottomActions.setBinding(
        [this] { return (m_mode == ContactSelectionMode::multi && m_hasSelected.value()) || m_canSkip; });
    // The properties are read into locals before the ||, so all four are read at every evaluation
    // and a change in any of them is noticed. The term counts as a filter here too, but only if
    // something is left after trimming.
    m_isFiltered.setBinding([this] {
        const bool branch = contactFilterIsSet(m_branch.value());
        const bool department = contactFilterIsSet(m_department.value());
        const bool role = contactFilterIsSet(m_role.value());
        const bool term = !m_searchTerm.value().trimmed().isEmpty();
        return branch || department || role || term;
    });
    // Looks at the raw reply, not at m_profiles: people who are all excluded still count as found.
    // It is also true before any search, while the four lists are empty.
    m_nothingFound.setBinding([this] {
        const bool people = m_fetchedProfiles.value().isEmpty();
        const bool branches = m_branches.value().isEmpty();
        const bool departments = m_departments.value().isEmpty();
        const bool roles = m_roles.value().isEmpty();
        return people && branches && departments && roles;
    });
    // A search by filter alone does not raise this flag, because its term is empty. During a
    // search by term the lists are empty, since fetchProfiles() resets them before asking.
    m_showLoading.setBinding([this] {
        const bool loading = bindableIsLoading().value();
        const bool nothing = m_nothingFound.value();
        const bool searching = !m_searchTerm.value().isEmpty();
        return loading && nothing && searching;
    });
    // A term of one space hides the description: it is not empty, although m_isFiltered ignores
    // it.
    m_showDescription.setBinding([this] {
        const bool searching = !m_searchTerm.value().isEmpty();
        const bool filtered = m_isFiltered.value();
        return !searching && !filtered;
    });
    // The same people, not merely as many: a selection made in an earlier search that happens to
    // count as many as the list shown now is not "all of them".
    m_areAllProfilesSelected.setBinding([this] {
        const QList<MatrixProfile> selected = m_selectedProfiles.value();
        const QList<MatrixProfile> listed = m_profiles.value();
        // Comparing sets of ids ignores order and repeats. Two empty sets are equal, so the flag
        // is also true when nobody is listed and nobody is picked.
        QSet<QString> selectedIds;
        for (const MatrixProfile& profile : selected)
            selectedIds.insert(profile.userId);
        QSet<QString> listedIds;
        for (const MatrixProfile& profile : listed)
            listedIds.insert(profile.userId);
        return selectedIds == listedIds;
    });
}

ContactSelectionPageState::~ContactSelectionPageState() = default;

// The function is called anew for each directory search, so the pointer is not kept between
// searches. The result is null when no function was given or when the function returns null.
MessengerRepository* ContactSelectionPageState::repository() const {
    return m_repository ? m_repository() : nullptr;
}

QCoro::Task<void> ContactSelectionPageState::initialize() {
    auto starting = initializeSearch();
    co_await std::move(starting);
}

QCoro::Task<void> ContactSelectionPageState::search() {
    // Taken before the first co_await: the store may be gone when the coroutine resumes, and
    // m_searchTerm must not be touched then.
    const auto guard = m_lifetime.guard();
    auto remembering = SearchActions::search();
    co_await std::move(remembering);
    if (!guard.alive())
        co_return;
    m_searchTerm = term();
    // Assigning the term has already made the m_profiles binding filter the scope, so no request
    // is needed.
    if (isScopeSearch())
        co_return;
    auto fetching = fetchProfiles();
    co_await std::move(fetching);
}

QCoro::Task<void> ContactSelectionPageState::clearSearch(bool searchAfter) {
    searchController().clear();
    m_searchTerm = QString();
    // The term is emptied before this test, so only branch, department and role decide whether to
    // search again. fetchProfiles() resets the results itself, hence the early return.
    if (searchAfter && m_isFiltered.value()) {
        auto fetching = fetchProfiles();
        co_await std::move(fetching);
        co_return;
    }
    resetResults();
}

// Setting a value first drops the typed term, so the two are not combined; passing null keeps the
// term and searches with what remains. The other two filters stay in force. `filter` refers to a
// member property, which is why the guard is checked before it is written.
QCoro::Task<void> ContactSelectionPageState::setFilter(QProperty<std::optional<QString>>& filter,
                                                       std::optional<QString> value) {
    const auto guard = m_lifetime.guard();
    if (value) {
        auto clearing = clearSearch(false);
        co_await std::move(clearing);
        if (!guard.alive())
            co_return;
    }
    filter = value;
    auto fetching = fetchProfiles();
    co_await std::move(fetching);
}

// Not a coroutine itself: it hands back the task of setFilter(). The reference names a member and
// the value is moved into setFilter()'s own parameter, so neither depends on this call's frame.
QCoro::Task<void> ContactSelectionPageState::setBranch(std::optional<QString> value) {
    return setFilter(m_branch, std::move(value));
}

QCoro::Task<void> ContactSelectionPageState::setDepartment(std::optional<QString> value) {
    return setFilter(m_department, std::move(value));
}

QCoro::Task<void> ContactSelectionPageState::setRole(std::optional<QString> value) {
    return setFilter(m_role, std::move(value));
}

QCoro::Task<void> ContactSelectionPageState::fetchProfiles() {
    const auto guard = m_lifetime.guard();
    if (m_searchTerm.value().isEmpty() && !m_isFiltered.value())
        co_return;
    // Kept both here and in the member, so the reply can be matched later. If search A is out when
    // search B stores its id, A's reply finds B's id and leaves, and the loading flag stays B's to
    // clear.
    const QString transactionId = generateUniqueTransactionId();
    {
        // The inner block ends this batch before the co_await, so it is not held open while the
        // request is out.
        PropertyBatch batch;
        clearState();
        resetResults();
        // Must follow resetResults(), which clears the id; stored earlier, it would be lost and
        // the reply dropped as outdated.
        m_searchTransactionId = transactionId;
        setLoading(true);
    }
    try {
        LoadResult<MessengerSearchUsersResponse> result;
        if (MessengerRepository* repo = repository()) {
            auto searching = repo->searchUsers(m_branch.value(), m_department.value(), m_role.value(),
                                               m_searchTerm.value(), transactionId);
            result = co_await std::move(searching);
            if (!guard.alive())
                co_return;
        } else {
            // A missing repository takes the same path as a failed request, so the error is shown
            // and loading is switched off.
            result = LoadResult<MessengerSearchUsersResponse>::failure(
                QStringLiteral("Не удалось загрузить пользователей"));
        }
        // A newer search started, or the results were reset, while this one was out.
        if (m_searchTransactionId != transactionId)
            co_return;
        PropertyBatch batch;
        // A success that carries no data ends in the error branch.
        if (result.isSuccess() && result.data) {
            m_fetchedProfiles = result.data->results;
            m_departments = result.data->usualUnits;
            m_branches = result.data->regionalUnits;
            m_roles = result.data->titles;
        } else {
            setError(result.errorMessage());
        }
        setLoading(false);
    } catch (const std::exception& e) {
        // The guard is tested first because the id is a member and may no longer exist.
        if (!guard.alive() || m_searchTransactionId != transactionId)
            co_return;
        PropertyBatch batch;
        // The exception's English words are for the log; the user reads the search's own text.
        qWarning().noquote() << "the users' search failed:" << e.what();
        setError(QStringLiteral("Не удалось загрузить пользователей"));
        setLoading(false);
    }
}

// Clearing the id also discards a search still out: its reply compares an empty optional with its
// own id and leaves.
void ContactSelectionPageState::resetResults() {
    PropertyBatch batch;
    m_searchTransactionId.reset();
    m_fetchedProfiles = QList<MatrixProfile>();
    m_branches = QStringList();
    m_departments = QStringList();
    m_roles = QStringList();
}

void ContactSelectionPageState::resetFilter() {
    PropertyBatch batch;
    m_branch = std::nullopt;
    m_department = std::nullopt;
    m_role = std::nullopt;
}

// The term is cleared with searchAfter false, so closing starts no new request even if a filter is
// set. The selection is not cleared here.
QCoro::Task<void> ContactSelectionPageState::dispose() {
    clearState();
    auto clearing = clearSearch(false);
    co_await std::move(clearing);
    disposeSearch();
    resetFilter();
    resetResults();
    m_lifetime.end();
}

// Toggles the person: picked ones are removed, others go to the end of the selection.
void ContactSelectionPageState::handleProfileSelect(const MatrixProfile& profile) {
    if (isProfileSelected(profile.userId)) {
        removeProfileFromSelected(profile);
        return;
    }
    // The list is changed as a copy and assigned back, because it is the assignment that notifies
    // the bindings.
    QList<MatrixProfile> selected = m_selectedProfiles.value();
    selected.append(profile);
    m_selectedProfiles = selected;
}

bool ContactSelectionPageState::isProfileSelected(const QString& userId) const {
    const QList<MatrixProfile> selected = m_selectedProfiles.value();
    return std::any_of(selected.begin(), selected.end(),
                       [&](const MatrixProfile& profile) { return profile.userId == userId; });
}

// Matches by id, so a profile fetched later with other details still removes the held one.
void ContactSelectionPageState::removeProfileFromSelected(const MatrixProfile& profile) {
    QList<MatrixProfile> selected = m_selectedProfiles.value();
    selected.removeIf([&](const MatrixProfile& held) { return held.userId == profile.userId; });
    m_selectedProfiles = selected;
}

// Replaces the selection rather than adding to it. With a, b and c picked and only a and b listed,
// the sets differ, so the selection becomes a and b and c is dropped; a second call then clears
// it.
void ContactSelectionPageState::toggleSelectProfiles() {
    if (m_areAllProfilesSelected.value())
        m_selectedProfiles = QList<MatrixProfile>();
    else
        m_selectedProfiles = m_profiles.value();
}

} // namespace zanth::messenger
