/*
 * Holds the event page's state as bindable properties for its screen. The constructor only sets up
 * the flags; initialize() adds the event's store, which stays owned here, so the pointer handed
 * out must not be kept past this object.
 */
#pragma once

#include "activity_state.h"

#include "zanth_common/ui/components/content/zanth_read_more_state_local.h"

#include <QCoroTask>
#include <QObject>
#include <QProperty>

#include <memory>

namespace zanth {

// The event page's own store: the event's store, made lazy so that a pooled copy shows at once,
// and whether the description is shown whole.
class ActivityPageStateLocal : public QObject {
    Q_OBJECT
public:
    ActivityPageStateLocal(ActivityState::Collaborators collaborators, std::int64_t id, QObject* parent = nullptr);
    ~ActivityPageStateLocal() override;

    std::int64_t id() const { return m_id; }
    // Null until initialize() made it.
    ActivityState* activityState() const { return m_activityState.value(); }
    QBindable<ActivityState*> bindableActivityState() { return &m_activityState; }
    ZanthReadMoreStateLocal& readMoreState() { return *m_readMore; }
    double minHeightHead() const { return m_minHeightHead; }
    bool isInitialized() const { return m_isInitialized; }
    QBindable<bool> bindableIsInitialized() { return &m_isInitialized; }
    bool isPreLoader() const { return m_isPreLoader; }
    QBindable<bool> bindableIsPreLoader() { return &m_isPreLoader; }
    bool isPreLoaderDescription() const { return m_isPreLoaderDescription; }
    QBindable<bool> bindableIsPreLoaderDescription() { return &m_isPreLoaderDescription; }

    QCoro::Task<void> initialize();
    void dispose() {}

    QString toString() const;

private:
    // Kept because the event's store is built later, in initialize(), from a copy of them.
    ActivityState::Collaborators m_collaborators;
    std::int64_t m_id;
    std::unique_ptr<ActivityState> m_ownedState;
    std::unique_ptr<ZanthReadMoreStateLocal> m_readMore;
    // Points at m_ownedState's object without owning it; as a property it lets bindings notice
    // when the store arrives.
    QProperty<ActivityState*> m_activityState{nullptr};
    QProperty<double> m_minHeightHead{0};
    QProperty<bool> m_isInitialized{false};
    // The constructor replaces this value and the next with bindings; isPreLoader is then true at
    // once, as there is no store yet.
    QProperty<bool> m_isPreLoader{false};
    QProperty<bool> m_isPreLoaderDescription{true};
};

} // namespace zanth
