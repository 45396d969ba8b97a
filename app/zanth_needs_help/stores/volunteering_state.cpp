/*
 * Sets up the volunteering section in a fixed order: filter its own events store, make the
 * repository, then create the section store on top of both and start its loads. The filter comes
 * first so that the section's first event load already runs with it. volunteeringState() stays
 * null until the section store exists, also when the factory is missing or returns null.
 */
#include "volunteering_state.h"

#include "zanth_needs_help/repository/needs_help_repository.h"

namespace zanth::needs_help {

VolunteeringState::VolunteeringState(ActivitiesState::RepositoryLookup events,
                                     SectionRepositoryFactory sectionRepository, QObject* parent)
    : QObject(parent), m_makeRepository(std::move(sectionRepository)),
      m_activitiesState(std::make_unique<ActivitiesState>(std::move(events))) {}

VolunteeringState::~VolunteeringState() {
    m_lifetime.end();
    // The section store reads the repository and the events store while it goes. Observers are
    // not told: they go with the store's owner.
    m_section.reset();
}

QCoro::Task<void> VolunteeringState::initialize() {
    if (m_section || !m_makeRepository)
        co_return;
    const auto guard = m_lifetime.guard();
    CmsEventsFilter filter;
    filter.section = QString::fromUtf8(kSection);
    auto filtering = m_activitiesState->setCurrentFilter(filter, false);
    co_await std::move(filtering);
    // Two overlapping calls can both pass the first check. The later one stops here; going on
    // would replace the repository that the existing section store refers to.
    if (!guard.alive() || m_section)
        co_return;
    m_repository = m_makeRepository();
    if (!m_repository)
        co_return;
    m_section = std::make_unique<CmsSectionState>(*m_repository, *m_activitiesState, QString::fromUtf8(kSection));
    m_volunteeringState = m_section.get();
    auto starting = m_section->initialize();
    co_await std::move(starting);
}

void VolunteeringState::dispose() {
    // The section store is emptied but not destroyed, so the pointer given out by
    // volunteeringState() stays valid.
    if (m_section)
        m_section->dispose();
}

QString VolunteeringState::toString() const {
    return QStringLiteral("volunteeringState: ") +
           (m_section ? m_section->toString() : QStringLiteral("null"));
}

} // namespace zanth::needs_help
