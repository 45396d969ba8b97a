/*
 * Keeps one content section's newest item and a list of events, loaded by two separate coroutines.
 * loadContent asks the repository for the item; loadMoreActivities lets the events store load and
 * then takes over its filtered list. Both take a guard from m_lifetime before they wait and check
 * it afterwards, so a reply that arrives after dispose() or destruction is dropped. A load started
 * after dispose() restarts the lifetime first.
 */
#include "cms_section_state.h"

#include "zanth_activities/stores/activities_state.h"
#include "zanth_common/stores/base/property_batch.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_needs_help/repository/needs_help_repository.h"

#include <QPointer>

#include <boost/json/serialize.hpp>

namespace zanth::needs_help {

CmsSectionState::CmsSectionState(NewCmsSectionRepository& repository, ActivitiesState& activitiesState,
                                 QString section, CmsContentType type, QObject* parent)
    : BaseActivityListActionsState(parent), m_repository(repository), m_activitiesState(activitiesState),
      m_section(std::move(section)), m_type(type) {}

CmsSectionState::~CmsSectionState() { m_lifetime.end(); }

std::optional<QString> CmsSectionState::content() const {
    const auto item = m_sectionContent.value();
    if (!item)
        return std::nullopt;
    // An item without attributes gives an empty string, so nullopt from here means that there is
    // no item at all.
    return item->attributes ? item->attributes->content : QString();
}

bool CmsSectionState::isDraftContent() const {
    const auto item = m_sectionContent.value();
    return item && item->publishStatus == CmsPublishStatus::draft;
}

QCoro::Task<void> CmsSectionState::initialize() {
    spawn(this, loadContent(), "CmsSectionState::loadContent");
    spawn(this, loadMoreActivities(), "CmsSectionState::loadMoreActivities");
    co_return;
}

QCoro::Task<void> CmsSectionState::loadContent() {
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    begin();
    auto loading = m_repository.loadSectionContent(m_type);
    const LoadResult<std::optional<BaseSectionContent>> result = co_await std::move(loading);
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    // A failed load keeps the item shown before. A success without an item clears it: result.data
    // is an optional inside an optional, and value_or flattens the two.
    if (result.isSuccess())
        m_sectionContent = result.data.value_or(std::nullopt);
    // The callback handed to finish() can run after the store is gone, hence a QPointer instead of
    // this.
    QPointer<CmsSectionState> self(this);
    finish(result, [self] {
        if (self)
            spawn(self.data(), self->loadContent(), "CmsSectionState::loadContent");
    }, false);
}

QCoro::Task<void> CmsSectionState::loadMoreActivities() {
    if (m_isActivitiesLoading.value())
        co_return;
    if (m_lifetime.isEnded())
        m_lifetime.restart();
    const auto guard = m_lifetime.guard();
    {
        // The braces close this batch before the co_await, so it does not stay open while the
        // coroutine is suspended.
        PropertyBatch batch;
        m_isActivitiesLoading = true;
        clearError();
    }
    auto loading = m_activitiesState.loadActivities();
    co_await std::move(loading);
    if (!guard.alive())
        co_return;
    PropertyBatch batch;
    m_activities = m_activitiesState.filteredActivities();
    m_isActivitiesLoading = false;
}

void CmsSectionState::refresh() {
    spawn(this, loadContent(), "CmsSectionState::loadContent");
    spawn(&m_activitiesState, m_activitiesState.refreshByCurrentFilter(), "ActivitiesState::refreshByCurrentFilter");
}

void CmsSectionState::dispose() {
    // Ended first, so that a load still waiting cannot refill what is cleared below. Such a load
    // returns before finish(), which is why the loading state is reset here.
    m_lifetime.end();
    PropertyBatch batch;
    m_activities = QList<BaseCmsActivity>();
    m_sectionContent = std::nullopt;
    setLoading(false);
}

QString CmsSectionState::toString() const {
    const auto item = m_sectionContent.value();
    const auto text = content();
    return QStringLiteral("sectionContent: ") +
           (item ? QString::fromStdString(boost::json::serialize(item->toJson())) : QStringLiteral("null")) +
           QStringLiteral("\ncontent: ") + (text ? *text : QStringLiteral("null")) +
           QStringLiteral("\nisDraftContent: ") + (isDraftContent() ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace zanth::needs_help
