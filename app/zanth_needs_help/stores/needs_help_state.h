#pragma once

#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_needs_help/models/cms_needs_help.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <functional>
#include <memory>
#include <optional>

namespace zanth::needs_help {

class NeedsHelpRepository;

// The repository while the session has one; null: none, and a load fails.
using NeedsHelpRepositoryLookup = std::function<NeedsHelpRepository*()>;

// The help requests of one page, split into those still needing help and the accomplished ones.
// Nothing is kept between visits.
class NeedsHelpState : public NetworkState {
    Q_OBJECT
public:
    explicit NeedsHelpState(NeedsHelpRepositoryLookup repository, QObject* parent = nullptr);
    ~NeedsHelpState() override;

    QList<CmsNeedsHelpInfo> items() const { return m_items.value(); }
    QBindable<QList<CmsNeedsHelpInfo>> bindableItems() { return &m_items; }
    std::optional<std::int64_t> totalCount() const { return m_totalCount.value(); }

    // Worked out when read, against today's date then: those archived before today, and the rest,
    // each in the order of items().
    QList<CmsNeedsHelpInfo> achievedItems() const;
    QList<CmsNeedsHelpInfo> actualItems() const;
    static bool isAchieved(const CmsNeedsHelpInfo& item, const QDate& today);

    QCoro::Task<void> initialize();
    // Not guarded: overlapping fetches each put their own reply in place when they end.
    QCoro::Task<void> fetchNeedsHelpInfos();
    // Empties the list at once, then fetches.
    QCoro::Task<void> refresh();
    void dispose();

    QString toString() const;

private:
    NeedsHelpRepositoryLookup m_repository;
    Lifetime m_lifetime;
    QProperty<QList<CmsNeedsHelpInfo>> m_items;
    QProperty<std::optional<std::int64_t>> m_totalCount;
};

// The archive page's own store: a second list of its own, loaded when the page opens.
class GoodDeedsAchievePageStateLocal {
public:
    explicit GoodDeedsAchievePageStateLocal(NeedsHelpRepositoryLookup repository);

    NeedsHelpState& needsHelpState() { return *m_state; }
    // Starts the load without waiting for it.
    void initialize();
    void dispose();

private:
    std::unique_ptr<NeedsHelpState> m_state;
};

} // namespace zanth::needs_help
