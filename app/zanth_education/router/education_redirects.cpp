/*
 * Opens the education's pages on the given router: three by route name through push, the webinars
 * through the shared poster redirect. Each call starts the navigation as a spawned task and
 * returns without waiting for its end.
 */
#include "education_redirects.h"

#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"

#include <QVariant>

namespace zanth::education::nav {

namespace {

void push(ZanthRouter& router, const QString& name, const QVariant& extra) {
    auto pushing = router.pushNamed(name, {}, {}, extra);
    // A QCoro::Task can be moved but not copied, so the closure owns it and has to be mutable to
    // hand it on to co_await.
    spawn(&router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
          "the education's pages");
}

} // namespace

void goToTrainingCollection(ZanthRouter& router, CmsContentType type) {
    push(router, QStringLiteral("training_collection_page"), QVariant::fromValue(type));
}

void goToTrainingDetailPage(ZanthRouter& router, const CmsTraining& training) {
    // The variant holds its own copy of the training, so the caller's object may go away after the
    // call.
    push(router, QStringLiteral("training_detail_page"), QVariant::fromValue(training));
}

void goToEducationContactsPage(ZanthRouter& router, const QList<ZanthUser>& contacts) {
    push(router, QStringLiteral("contacts"), QVariant::fromValue(contacts));
}

void goToWebinars(ZanthRouter& router) {
    auto pushing = zanth::nav::goToPosterEventsBySectionPage(router, QStringLiteral("Вебинары"),
                                                             QStringLiteral("Все вебинары"));
    spawn(&router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
          "the webinars");
}

} // namespace zanth::education::nav
