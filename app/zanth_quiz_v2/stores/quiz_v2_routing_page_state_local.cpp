#include "quiz_v2_routing_page_state_local.h"

#include "zanth_common/utils/async/spawn.h"
#include "zanth_quiz_v2/services/quiz_v2_repository.h"

namespace zanth::quiz {

QuizV2RoutingPageStateLocal::QuizV2RoutingPageStateLocal(QuizRepositoryLookup repository, QObject* parent)
    : QObject(parent), m_loader(std::move(repository), std::nullopt) {}

void QuizV2RoutingPageStateLocal::initialize(std::optional<std::int64_t> id, std::optional<QString> uuid) {
    if (id) {
        spawn(this, m_loader.loadQuizItemById(*id, false), "QuizV2RoutingPageStateLocal::initialize");
        return;
    }
    // The link's text goes into a request path: anything but a link id stays out of it.
    if (uuid && QuizV2Repository::isLinkUuid(uuid->trimmed()))
        spawn(this, m_loader.loadQuizItemByUuid(uuid->trimmed()), "QuizV2RoutingPageStateLocal::initialize");
}

} // namespace zanth::quiz
