#pragma once

#include "zanth_common/models/content/cms_activity.h"
#include "zanth_common/stores/base/network_state.h"
#include "zanth_common/utils/async/lifetime.h"
#include "zanth_needs_help/models/cms_needs_help.h"

#include <QCoroTask>
#include <QList>
#include <QProperty>

#include <optional>

namespace zanth {
class ActivitiesState;
}

namespace zanth::needs_help {

class NewCmsSectionRepository;

// A store that shows a list of events beside its own content.
class BaseActivityListActionsState : public NetworkState {
    Q_OBJECT
public:
    using NetworkState::NetworkState;

    bool isActivitiesLoading() const { return m_isActivitiesLoading.value(); }
    QBindable<bool> bindableIsActivitiesLoading() { return &m_isActivitiesLoading; }
    QList<BaseCmsActivity> activities() const { return m_activities.value(); }
    QBindable<QList<BaseCmsActivity>> bindableActivities() { return &m_activities; }

protected:
    QProperty<bool> m_isActivitiesLoading{false};
    QProperty<QList<BaseCmsActivity>> m_activities;
};

// One content section: its newest item and the events of the poster's section of that name.
class CmsSectionState : public BaseActivityListActionsState {
    Q_OBJECT
public:
    // Both must outlive the store.
    CmsSectionState(NewCmsSectionRepository& repository, ActivitiesState& activitiesState, QString section,
                    CmsContentType type = CmsContentType::volunteering, QObject* parent = nullptr);
    ~CmsSectionState() override;

    ActivitiesState& activitiesState() const { return m_activitiesState; }
    CmsContentType type() const { return m_type; }
    QString section() const { return m_section; }
    std::optional<BaseSectionContent> sectionContent() const { return m_sectionContent.value(); }
    QBindable<std::optional<BaseSectionContent>> bindableSectionContent() { return &m_sectionContent; }
    // None without an item; else the item's text, "" without one.
    std::optional<QString> content() const;
    bool isDraftContent() const;

    // Starts both loads and returns at once.
    QCoro::Task<void> initialize();
    QCoro::Task<void> loadContent();
    // Ignored while one runs.
    QCoro::Task<void> loadMoreActivities();
    // Loads the item again and the events store's list; the events shown here stay as they are.
    void refresh();
    void dispose();

    QString toString() const;

private:
    NewCmsSectionRepository& m_repository;
    ActivitiesState& m_activitiesState;
    QString m_section;
    CmsContentType m_type;
    Lifetime m_lifetime;
    QProperty<std::optional<BaseSectionContent>> m_sectionContent;
};

} // namespace zanth::needs_help
