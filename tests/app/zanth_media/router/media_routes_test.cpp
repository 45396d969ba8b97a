// The media routes' redirects: the camera without a routine for its photo goes one level up, the
// PDF viewer without an attachment goes to "/".
#include "zanth_common/models/content/cms_base.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/route_tree.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_media/module/media_routes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zanth;

namespace {

// Fills a router state by hand and calls a route's redirect directly, with no router or page
// involved. The table below pairs the extra given to a route with where it leads: nullopt lets the
// page open, a path sends the user there instead. What decides is the type held in the extra and,
// for the camera, whether the routine can be called.
std::optional<QString> redirectOf(const RouteTable& routes, const QString& name, const QString& location,
                                  const QVariant& extra) {
    RouterState state;
    state.location = location;
    state.path = location;
    state.matchedLocation = location;
    state.name = name;
    state.extra = extra;
    return routes.at(routes.indexOf(name)).redirect(state);
}

TEST(MediaRoutes, WithoutWhatTheirPagesNeedTheRoutesGoElsewhere) {
    RouteTable routes = declareRouteTree();
    installMediaRoutes(routes, ServiceRegistry::instance());
    // The type is spelled out because QVariant keeps the exact type; a bare lambda would be stored
    // as something else and not be found.
    const std::function<void(std::optional<QString>)> onResult = [](std::optional<QString>) {};
    struct Case {
        const char* name;
        const char* location;
        QVariant extra;
        std::optional<QString> to;
    };
    // An empty std::function has the right type but cannot be called, so it counts as none. The
    // address of a PDF as plain text is not enough either: the viewer needs an Attachment.
    const Case cases[] = {
        {"camera", "/home/camera", QVariant(), QStringLiteral("/home")},
        {"camera", "/home/camera", QVariant::fromValue(onResult), std::nullopt},
        {"camera", "/home/camera", QVariant(QStringLiteral("not a routine")), QStringLiteral("/home")},
        {"camera", "/home/camera", QVariant::fromValue(std::function<void(std::optional<QString>)>()),
         QStringLiteral("/home")},
        {"pdf_view", "/services/pdf", QVariant(), QStringLiteral("/")},
        {"pdf_view", "/services/pdf", QVariant(QStringLiteral("https://stand/a.pdf")), QStringLiteral("/")},
        {"pdf_view", "/services/pdf", QVariant::fromValue(Attachment{std::nullopt, "https://stand/a.pdf"}),
         std::nullopt},
    };
    int at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " case " + std::to_string(at++));
        EXPECT_EQ(redirectOf(routes, c.name, c.location, c.extra), c.to);
    }
}

} // namespace
