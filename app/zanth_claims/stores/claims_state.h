#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/models/claims_responses.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/stores/filter_context_state.h"
#include "zanth_common/ui/bind/list_model.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_common/utils/completer.h"

#include <QCoroTask>
#include <QList>
#include <QMap>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace zanth::claims {

class ClaimsRepository;

using ClaimsModel = ListModel<ClaimPtr, qint64>;

// The tabs of the work-and-salary and supply entries, which have no drafts and no file check.
const QList<ClaimFilterType>& filterTypesWithoutFiles();
// The tabs an entry's list shows, in their order.
QList<ClaimFilterType> tabsOfEntry(std::optional<ClaimsEntryType> entry);

// The claims area's store: the offered types and the forms' subtype lists, the claims of the
// current entry paged per status tab, and the open claim.
class ClaimsState : public NetworkState {
    Q_OBJECT
public:
    struct Collaborators {
        // Null while there is no session: every action then does nothing.
        std::function<ClaimsRepository*()> repository;
        // The entry check of refresh: back to the self-service workspace.
        std::function<void()> goToWorkspace;
    };

    explicit ClaimsState(Collaborators collaborators, QObject* parent = nullptr);
    ~ClaimsState() override;

    const ClaimFilter& currentFilter() const { return m_currentFilter; }
    void changeFilter(const ClaimFilter& filter);
    std::optional<ClaimsEntryType> entryType() const { return m_currentFilter.entryType; }

    QList<ClaimTypeModel> types() const { return m_types; }
    QBindable<QList<ClaimTypeModel>> bindableTypes() { return &m_types; }
    const QMap<ClaimSubtype, QList<ClaimModel>>& subtypes() const { return m_subtypes; }

    ClaimPtr currentClaim() const { return m_currentClaim; }
    QBindable<ClaimPtr> bindableCurrentClaim() { return &m_currentClaim; }
    void setCurrentClaim(ClaimPtr claim) { m_currentClaim = std::move(claim); }

    bool isInitialized() const { return m_isInitialized; }
    QBindable<bool> bindableIsInitialized() { return &m_isInitialized; }
    bool stateInitStarted() const { return m_stateInitStarted; }

    // Every loaded claim of the current entry by id.
    const QMap<qint64, ClaimPtr>& claims() const { return m_claims; }
    // A tab's claims, newest first; the model follows the same list by claim id.
    QList<ClaimPtr> claimsOf(ClaimFilterType tab) const;
    ClaimsModel* claimsFilter(ClaimFilterType tab) const;
    // The paging state of a tab of the current entry; null for a tab the entry does not have.
    FilterContextState* filterContext(ClaimFilterType tab) const;
    // The same tab's state object whether the entry has the tab or not: it lives as long as the store.
    FilterContextState& tabContext(ClaimFilterType tab) const;

    QList<ClaimTypeModel> supplyTypes() const;
    QList<ClaimTypeModel> request8888Types() const;
    QList<ClaimTypeModel> workAndSalaryTypes() const;
    QList<ClaimTypeModel> claimWorkTypes() const;
    QList<ClaimTypeModel> claimSalaryTypes() const;
    QList<ClaimTypeModel> passBlockingTypes() const;
    QList<ClaimType> claimTypes() const;
    static bool showSupplyClaimsEntry(const QList<ClaimTypeModel>& types);
    static bool showRecruitmentEntry(const QList<ClaimTypeModel>& types);
    static bool showMaterialAidEntry(const QList<ClaimTypeModel>& types);
    static bool showClaimsEntries(const QList<ClaimTypeModel>& types);
    bool isEntryTypeIncluded() const;

    bool canLoadMore(ClaimFilterType tab) const;
    std::optional<ClaimTypeModel> claimTypeByCode(ClaimType type) const;
    bool isTypeIncluded(ClaimType type) const;
    QString subtypeTitleByCode(const QString& code) const;

    void handleClaim(const ClaimPtr& claim);
    // A loaded page joins the entry's claims and every tab's list follows.
    void addClaims(const QList<ClaimPtr>& page);

    // One initialisation runs at a time: a call during one waits for it.
    QCoro::Task<void> initialize();
    QCoro::Task<void> refresh();
    // The workspace closed: the list state goes, the types stay for the next visit.
    void dispose();
    // The session ended: nothing of the user stays, and late replies are dropped.
    void clearSession();

    QCoro::Task<void> fetchTypes();
    QCoro::Task<QList<ClaimModel>> fetchTypesBySubtype(ClaimSubtype subtype);
    QCoro::Task<void> fetchList();
    QCoro::Task<void> loadMore(ClaimFilterType tab);
    QCoro::Task<void> loadClaimById(qint64 id, bool isHandleClaim = false);
    // True once the service deleted it.
    QCoro::Task<bool> deleteClaim(qint64 id);

Q_SIGNALS:
    void typesChanged();
    void currentClaimChanged();
    void isInitializedChanged();

private:
    struct Tab;
    void reset();
    QCoro::Task<void> fetchSubtypes();
    QCoro::Task<void> runInitialization();
    void claimsChanged();
    QList<ClaimTypeModel> typesIn(const QList<ClaimType>& group) const;

    Collaborators m_collaborators;
    ClaimFilter m_currentFilter;
    quint64 m_filterVersion = 0;
    // Bumped by every reset: a page of an earlier list state touches nothing.
    quint64 m_listGeneration = 0;
    QMap<ClaimSubtype, QList<ClaimModel>> m_subtypes;
    QMap<qint64, ClaimPtr> m_claims;
    std::map<ClaimFilterType, std::unique_ptr<Tab>> m_tabs;
    bool m_stateInitStarted = false;
    bool m_initRunning = false;
    std::optional<Completer> m_initDone;
    Lifetime m_lifetime;
    Q_OBJECT_BINDABLE_PROPERTY(ClaimsState, QList<ClaimTypeModel>, m_types, &ClaimsState::typesChanged)
    Q_OBJECT_BINDABLE_PROPERTY(ClaimsState, ClaimPtr, m_currentClaim, &ClaimsState::currentClaimChanged)
    Q_OBJECT_BINDABLE_PROPERTY_WITH_ARGS(ClaimsState, bool, m_isInitialized, false, &ClaimsState::isInitializedChanged)
};

} // namespace zanth::claims
