#pragma once

#include "zanth_common/router/feature_module.h"
#include "zanth_ideas/models/idea.h"
#include "zanth_ideas/models/vote.h"

#include <QCoroTask>

namespace zanth {
class ServiceRegistry;
class ZanthRouter;
}

namespace zanth::ideas {

// Opens the wizard: on the idea given (its draft or the idea that failed its check), else on a new one.
void goToCreateEditIdeaPage(ZanthRouter& router, const IdeaPtr& idea = nullptr);
class YourIdeasVoteState;

// The votings' pages: one voting, its overall rating over the open voting's store, all votings of
// a status.
void goToYourIdeasVotePage(ZanthRouter& router, std::int64_t id);
void goToIdeasAllVotePage(ZanthRouter& router, YourIdeasVoteState* store);
void goToYourIdeasAllVotingsPage(ZanthRouter& router, VoteStatus status);
// The author's rating of the implemented idea, over the current page; completes when it closes.
QCoro::Task<void> goToIdeaEstimatePage(ServiceRegistry& registry, IdeaPtr idea);

// The ideas service: its client, the module's store with its lists, and the workspace with the
// main page, the idea list and its filter sheet, and the wizard that creates an idea.
class IdeasModule final : public FeatureModule {
public:
    std::string name() const override { return "ideas"; }
    std::vector<RegistryRow> rows(const ModuleContext& context) const override;
    void installRoutes(RouteTable& routes, ServiceRegistry& registry) const override;
    void addLogoutSteps(LogoutSteps& steps, ServiceRegistry& registry) const override;
    void addNotificationTaps(NotificationTaps& taps, ServiceRegistry& registry) const override;
};

} // namespace zanth::ideas
