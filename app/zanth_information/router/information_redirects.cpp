/*
 * Opens the information pages by pushing named routes on the router. The plain helpers return
 * without waiting for the push; the salary card's first awaits the repository and then uses the
 * same path.
 */
#include "information_redirects.h"

#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_information/repository/cms_instructions_repository.h"

#include <QPointer>

namespace zanth::information::nav {

namespace {

// The push is awaited in a task spawned on the router, so callers need no coroutine.
void push(ZanthRouter& router, const QString& name, const QMap<QString, QString>& path = {}) {
    auto pushing = router.pushNamed(name, path);
    spawn(&router, [pushing = std::move(pushing)]() mutable -> QCoro::Task<void> { co_await std::move(pushing); },
          "the information's pages");
}

} // namespace

void goToInstructionPage(ZanthRouter& router, const CmsInstruction& instruction) {
    // An instruction with id 42 gives the path parameter "42".
    push(router, QStringLiteral("instruction_page"), {{QStringLiteral("id"), QString::number(instruction.id)}});
}

void goToPageByName(ZanthRouter& router, const QString& name) {
    push(router, name);
}

void goToInstructionsPage(ZanthRouter& router) {
    goToPageByName(router, QStringLiteral("instructions_page"));
}

QCoro::Task<void> goToSalaryCardInstruction(ZanthRouter& router, CmsInstructionsRepository& repository) {
    // The router may be destroyed during the request; the pointer then turns null and nothing is
    // pushed.
    QPointer<ZanthRouter> alive(&router);
    auto loading = repository.loadSalaryCardInstruction();
    const std::optional<CmsInstruction> found = co_await std::move(loading);
    if (found && alive)
        goToInstructionPage(*alive, *found);
}

} // namespace zanth::information::nav
