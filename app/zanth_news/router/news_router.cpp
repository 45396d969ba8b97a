#include "news_router.h"

#include "zanth_common/router/routes.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/utils/async/spawn.h"

#include <QVariant>

namespace zanth::news {

void goToNewsItemDetail(ZanthRouter& router, const CmsNews& news) {
    ZanthRouter* target = &router;
    spawn(target, [target, news]() -> QCoro::Task<void> {
        auto pushing = target->pushNamed(Routes::news.newsItemDetail, {{QStringLiteral("id"), QString::number(news.id)}},
                                         {}, QVariant::fromValue(news));
        co_await std::move(pushing);
    }, "goToNewsItemDetail");
}

} // namespace zanth::news
