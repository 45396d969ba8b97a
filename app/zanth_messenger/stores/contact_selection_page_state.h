/*
 * Declares the observable state behind a page where people are looked up and picked. Source
 * properties hold the filters, the term, the last reply and the selection; the remaining
 * properties are computed from them by bindings. A view reads or binds to both kinds and acts
 * through the coroutines and selection methods, which keep the term, the filters and the running
 * request consistent.
 */
#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/base/search_actions.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_messenger/models/pages/contact_selection_page_init_data.h"
#include "zanth_messenger/models/user.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zanth {
// Declared in the outer namespace, where name look-up from zanth::messenger still finds it. A
// pointer needs no full type, so the header is not included here.
class MessengerRepository;
}

namespace zanth::messenger {

// The people picker's store. Without scope profiles it asks the homeserver's user directory (by
// name and by region, department or position); with them it only filters those people by name.
// Only the reply of the newest directory search is applied.
class ContactSelectionPageState : public NetworkState, public SearchActions {
    Q_OBJECT
public:
    // The directory is asked through the repository `repository` gives (null: nothing is asked).
    ContactSelectionPageState(bool canSkip, QStringList excludedUserIds, QList<MatrixProfile> scopeProfiles,
                              bool showSelection, ContactSelectionMode mode,
                              std::function<MessengerRepository*()> repository, QObject* parent = nullptr);
    ~ContactSelectionPageState() override;

    const QList<MatrixProfile>& scopeProfiles() const { return m_scopeProfiles; }
    ContactSelectionMode mode() const { return m_mode; }
    bool canSkip() const { return m_canSkip; }
    bool showSelection() const { return m_showSelection; }
    const QStringList& excludedUserIds() const { return m_excludedUserIds; }
    // The id of the search that is out or was applied last; empty after the results are reset.
    std::optional<QString> searchTransactionId() const { return m_searchTransactionId; }
    // Decides the mode for the store's whole life, as the scope list is not changed after
    // construction. An empty list means the directory is used.
    bool isScopeSearch() const { return !m_scopeProfiles.isEmpty(); }

    std::optional<QString> branch() const { return m_branch; }
    // Writing through this bindable changes the filter alone. setBranch() also clears the term and
    // starts the search, and the same holds for the department and the role.
    QBindable<std::optional<QString>> bindableBranch() { return &m_branch; }
    std::optional<QString> department() const { return m_department; }
    QBindable<std::optional<QString>> bindableDepartment() { return &m_department; }
    std::optional<QString> role() const { return m_role; }
    QBindable<std::optional<QString>> bindableRole() { return &m_role; }
    QString searchTerm() const { return m_searchTerm; }
    QBindable<QString> bindableSearchTerm() { return &m_searchTerm; }
    // The people as the reply gave them, excluded ones included; profiles() is the list to show.
    QList<MatrixProfile> fetchedProfiles() const { return m_fetchedProfiles; }
    QStringList branches() const { return m_branches; }
    QBindable<QStringList> bindableBranches() { return &m_branches; }
    QStringList departments() const { return m_departments; }
    QBindable<QStringList> bindableDepartments() { return &m_departments; }
    QStringList roles() const { return m_roles; }
    QBindable<QStringList> bindableRoles() { return &m_roles; }
    QList<MatrixProfile> selectedProfiles() const { return m_selectedProfiles; }
    QBindable<QList<MatrixProfile>> bindableSelectedProfiles() { return &m_selectedProfiles; }

    // These values come from bindings set in the constructor. Writing one through its bindable
    // would replace the binding, and the value would stop following its sources.
    QList<MatrixProfile> profiles() const { return m_profiles; }
    QBindable<QList<MatrixProfile>> bindableProfiles() { return &m_profiles; }
    bool hasSelected() const { return m_hasSelected; }
    QBindable<bool> bindableHasSelected() { return &m_hasSelected; }
    bool displaySelectedChips() const { return m_displaySelectedChips; }
    QBindable<bool> bindableDisplaySelectedChips() { return &m_displaySelectedChips; }
    bool displayBottomActions() const { return m_displayBottomActions; }
    QBindable<bool> bindableDisplayBottomActions() { return &m_displayBottomActions; }
    bool isFiltered() const { return m_isFiltered; }
    QBindable<bool> bindableIsFiltered() { return &m_isFiltered; }
    // Tests the term untrimmed, so a single space already counts as searching, whereas
    // isFiltered() needs a visible character.
    bool isSearchingMode() const { return !m_searchTerm.value().isEmpty(); }
    bool nothingFound() const { return m_nothingFound; }
    QBindable<bool> bindableNothingFound() { return &m_nothingFound; }
    bool showLoading() const { return m_showLoading; }
    QBindable<bool> bindableShowLoading() { return &m_showLoading; }
    bool showDescription() const { return m_showDescription; }
    QBindable<bool> bindableShowDescription() { return &m_showDescription; }
    bool areAllProfilesSelected() const { return m_areAllProfilesSelected; }
    QBindable<bool> bindableAreAllProfilesSelected() { return &m_areAllProfilesSelected; }

    // To be run before the first search; dispose() is its counterpart at the end.
    QCoro::Task<void> initialize();
    QCoro::Task<void> search() override;
    // Replaces the field's own clearing: with searchAfter a set filter searches again.
    QCoro::Task<void> clearSearch(bool searchAfter = false);
    // Null removes the filter. A value clears the typed term before searching; this applies to all
    // three setters.
    QCoro::Task<void> setBranch(std::optional<QString> value);
    QCoro::Task<void> setDepartment(std::optional<QString> value);
    QCoro::Task<void> setRole(std::optional<QString> value);
    QCoro::Task<void> dispose();

    // Adds the person or, if the id is already picked, removes them.
    void handleProfileSelect(const MatrixProfile& profile);
    bool isProfileSelected(const QString& userId) const;
    void removeProfileFromSelected(const MatrixProfile& profile);
    void toggleSelectProfiles();

private:
    // The common end of search(), clearSearch() and the filter setters, and the one place where
    // the directory is asked.
    QCoro::Task<void> fetchProfiles();
    QCoro::Task<void> setFilter(QProperty<std::optional<QString>>& filter, std::optional<QString> value);
    void resetResults();
    void resetFilter();
    MessengerRepository* repository() const;

    // Fixed by the constructor, so bindings may read these plain members without tracking them.
    bool m_canSkip;
    QStringList m_excludedUserIds;
    QList<MatrixProfile> m_scopeProfiles;
    bool m_showSelection;
    ContactSelectionMode m_mode;
    std::function<MessengerRepository*()> m_repository;
    // Compared with a request's own id when its reply arrives; a mismatch means the reply is
    // outdated.
    std::optional<QString> m_searchTransactionId;

    // The inputs of a directory search. Null and blank mean the filter is not set.
    QProperty<std::optional<QString>> m_branch;
    QProperty<std::optional<QString>> m_department;
    QProperty<std::optional<QString>> m_role;
    QProperty<QString> m_searchTerm;
    QProperty<QList<MatrixProfile>> m_fetchedProfiles;
    // Offered by the reply itself: branches come from its regional units, departments from its
    // usual units and roles from its titles.
    QProperty<QStringList> m_branches;
    QProperty<QStringList> m_departments;
    QProperty<QStringList> m_roles;
    // Independent of the results, so people picked in one search stay picked in the next.
    QProperty<QList<MatrixProfile>> m_selectedProfiles;

    // Computed from the properties above. Being declared after them, they are destroyed before
    // them, so no binding outlives a member it reads.
    QProperty<QList<MatrixProfile>> m_profiles;
    QProperty<bool> m_hasSelected;
    QProperty<bool> m_displaySelectedChips;
    QProperty<bool> m_displayBottomActions;
    QProperty<bool> m_isFiltered;
    QProperty<bool> m_nothingFound;
    QProperty<bool> m_showLoading;
    QProperty<bool> m_showDescription;
    QProperty<bool> m_areAllProfilesSelected;
    // The coroutines take a guard from it before they suspend and check the guard before using
    // members again.
    Lifetime m_lifetime;
};

} // namespace zanth::messenger
