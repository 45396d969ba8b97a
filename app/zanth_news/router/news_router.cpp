/*
 * Pushes the named routes of the news pages from tasks handed to spawn, so the calling code does
 * not await the push.
 */
#include "news_router.h"

#include "zanth_common/router/routes.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"

#include <QVariant>

namespace zanth::news {

void goToNewsItemDetail(ZanthRouter& router, const CmsNews& news) {
    ZanthRouter* target = &router;
    // The item is captured by value, since the caller's reference may be gone by the time the task
    // goes on; the router is held by pointer and has to outlive the task.
    spawn(target, [target, news]() -> QCoro::Task<void> {
        auto pushing = target->pushNamed(Routes::news.newsItemDetail, {{QStringLiteral("id"), QString::number(news.id)}},
                                         {}, QVariant::fromValue(news));
        co_await std::move(pushing);
    }, "goToNewsItemDetail");
}

void goToNewsByTagsPage(ZanthRouter& router, const QString& tag) {
    ZanthRouter* target = &router;
    spawn(target, [target, tag]() -> QCoro::Task<void> {
        auto pushing = target->pushNamed(Routes::news.newsByTagPage, {{QStringLiteral("tag"), tag}});
        co_await std::move(pushing);
    }, "goToNewsByTagsPage");
}

} // namespace zanth::news
