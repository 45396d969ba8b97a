#pragma once

#include "zanth_score_motivation/stores/score_motivation_state.h"

namespace zanth {
class ServiceRegistry;
class RouteTable;
} // namespace zanth

namespace zanth::score {

// What a store of this feature gets from the program: the repository and the stored scheme.
ScoreMotivationState::Collaborators stateCollaborators(ServiceRegistry& registry);
// The deployment's two mailboxes.
ScoreSupportMailboxes supportMailboxes();
// Shows the widget in a sheet sized to it.
void showSheet(ServiceRegistry& registry, QWidget* content);
void installScoreRoutes(RouteTable& routes, ServiceRegistry& registry);
// The main page as its route builds it, calling startIntro once its summary and history have
// loaded: a page shown without a route (a tour's replay) uses it.
QWidget* buildScoreMainPage(ServiceRegistry& registry, std::function<void()> startIntro);

} // namespace zanth::score
