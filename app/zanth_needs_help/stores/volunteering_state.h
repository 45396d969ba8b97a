#pragma once

#include "zanth_activities/stores/activities_state.h"
#include "zanth_needs_help/stores/cms_section_state.h"

#include <QCoroTask>
#include <QObject>
#include <QProperty>

#include <functional>
#include <memory>

namespace zanth::needs_help {

// The volunteering page's store: the section's item beside the poster's volunteering events, read
// through an events store of its own so the poster's filter and pool stay untouched.
class VolunteeringState : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kSection = "Волонтёрство";
    using SectionRepositoryFactory = std::function<std::unique_ptr<NewCmsSectionRepository>()>;

    VolunteeringState(ActivitiesState::RepositoryLookup events, SectionRepositoryFactory sectionRepository,
                      QObject* parent = nullptr);
    ~VolunteeringState() override;

    ActivitiesState& activitiesState() { return *m_activitiesState; }
    // Null until initialize() has set the events filter.
    CmsSectionState* volunteeringState() const { return m_volunteeringState.value(); }
    QBindable<CmsSectionState*> bindableVolunteeringState() { return &m_volunteeringState; }

    QCoro::Task<void> initialize();
    void dispose();

    QString toString() const;

private:
    SectionRepositoryFactory m_makeRepository;
    std::unique_ptr<ActivitiesState> m_activitiesState;
    std::unique_ptr<NewCmsSectionRepository> m_repository;
    std::unique_ptr<CmsSectionState> m_section;
    Lifetime m_lifetime;
    QProperty<CmsSectionState*> m_volunteeringState{nullptr};
};

} // namespace zanth::needs_help
