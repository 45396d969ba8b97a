#pragma once

namespace zanth {
class RouteTable;
class ServiceRegistry;
} // namespace zanth

namespace zanth::quiz {

// The builders of the quizzes' routes, the current set and the older one.
void installQuizRoutes(RouteTable& routes, ServiceRegistry& registry);

} // namespace zanth::quiz
