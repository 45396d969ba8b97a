/*
 * Builds the event's store when initialize() runs and derives two placeholder flags. The page flag
 * follows the event's store; the description flag waits for both the page's setup and the
 * read-more store. initialize() first loads the event, then hands its text to the read-more store,
 * and only then reports itself done.
 */
#include "activity_page_state_local.h"

#include <QPointer>

namespace zanth {

ActivityPageStateLocal::ActivityPageStateLocal(ActivityState::Collaborators collaborators, std::int64_t id,
                                               QObject* parent)
    : QObject(parent), m_collaborators(std::move(collaborators)), m_id(id),
      m_readMore(std::make_unique<ZanthReadMoreStateLocal>()) {
    m_isPreLoader.setBinding([this] {
        ActivityState* state = m_activityState.value();
        // Before the store exists the page has nothing to show either.
        if (!state)
            return true;
        // A pooled copy hides the placeholder even while the fresh one loads; a finished load
        // without an event hides it too.
        return !state->bindableActivity().value().has_value() && state->bindableIsLoading().value();
    });
    m_isPreLoaderDescription.setBinding([this] {
        return !(m_isInitialized.value() && m_readMore->bindableIsInitialized().value());
    });
}

ActivityPageStateLocal::~ActivityPageStateLocal() {
    // The bindings read the store: they go before it does.
    m_isPreLoader.setValue(false);
    m_isPreLoaderDescription.setValue(false);
    m_activityState.setValue(nullptr);
}

QCoro::Task<void> ActivityPageStateLocal::initialize() {
    // The page may be destroyed during either wait, taking the event's store with it, so the store
    // is read only after this pointer is checked.
    QPointer<ActivityPageStateLocal> self(this);
    m_ownedState = std::make_unique<ActivityState>(m_collaborators, m_id, true);
    ActivityState* state = m_ownedState.get();
    // Loading from the start, so the page shows its placeholder rather than "not found".
    state->setLoading(true);
    // Published after loading is on; the other way round, the binding would briefly see neither
    // event nor loading.
    m_activityState = state;
    auto initializing = state->initialize();
    co_await std::move(initializing);
    if (!self)
        co_return;
    const std::optional<BaseCmsActivity> activity = state->activity();
    const QString description =
        activity && activity->attributes ? activity->attributes->content : QString();
    auto reading = m_readMore->initialize(description);
    co_await std::move(reading);
    if (!self)
        co_return;
    m_isInitialized = true;
}

QString ActivityPageStateLocal::toString() const {
    return QStringLiteral("minHeightHead: %1\nisInitialized: %2\nisPreLoader: %3\nisPreLoaderDescription: %4")
        .arg(m_minHeightHead.value())
        .arg(m_isInitialized.value() ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(m_isPreLoader.value() ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(m_isPreLoaderDescription.value() ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace zanth
