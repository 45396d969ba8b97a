#include "cms_events_repository.h"

#include "zanth_common/services/network/load_result_mixin.h"
#include "zanth_common/utils/json.h"

#include <boost/json/array.hpp>

namespace zanth {

namespace {

// Important events first, then the newest publication.
boost::json::array eventsSort() {
    return boost::json::array{
        boost::json::object{{"direction", "DESC"}, {"field", "isImportant"}},
        boost::json::object{{"direction", "DESC"}, {"field", "publishDate"}},
    };
}

bool namesSection(const CmsEventsFilter& filter) {
    return filter.section && !filter.section->isEmpty();
}

} // namespace

boost::json::object CmsEventsRepository::loadCmsEventsBody(const CmsEventsFilter& filter, std::int64_t page,
                                                           std::int64_t size) {
    return boost::json::object{
        {"contentInfo", filter.toJson()},
        {"pageInfo", boost::json::object{{"size", size}, {"page", page}, {"sort", eventsSort()}}}};
}

boost::json::object CmsEventsRepository::eventsWithCategoriesBody() {
    return boost::json::object{{"contentInfo", boost::json::object{{"type", "events"}}},
                               {"pageInfo", boost::json::object{{"sort", eventsSort()}}}};
}

boost::json::object CmsEventsRepository::eventByIdBody(std::int64_t id) {
    return boost::json::object{{"contentInfo", boost::json::object{{"id", id}, {"type", "events"}}},
                               {"pageInfo", boost::json::object{{"size", 1}}}};
}

QString CmsEventsRepository::loadCmsEventsFailureText(const CmsEventsFilter& filter) {
    return namesSection(filter) ? QStringLiteral("Не удалось загрузить мероприятия из CMS по категории ") + *filter.section
                                : QStringLiteral("Не удалось загрузить мероприятия из CMS");
}

QCoro::Task<ListLoadResult<BaseCmsActivity>> CmsEventsRepository::loadCmsEvents(CmsEventsFilter filter,
                                                                                 std::int64_t page,
                                                                                 std::int64_t size) {
    const NewCmsRepository copy = *this;
    boost::json::object body = loadCmsEventsBody(filter, page, size);
    const QString operation = namesSection(filter)
                                  ? QStringLiteral("мероприятия из CMS по категории ") + *filter.section
                                  : QStringLiteral("мероприятия из CMS");
    return loadListResult<BaseCmsActivity, CmsActivitiesResponse>(
        *m_userErrors, loadCmsEventsFailureText(filter),
        [](const boost::json::value* json) { return CmsActivitiesResponse::fromJson(json); },
        [copy, body = std::move(body)]() { return copy.cmsPostUri(body); },
        [](const CmsActivitiesResponse& r) {
            return ListLoadResult<BaseCmsActivity>::success(r.data, r.total, r.page, r.limit);
        },
        operation);
}

QCoro::Task<ListLoadResult<CmsActivitiesByCategory>> CmsEventsRepository::loadEventsWithCategories() {
    const NewCmsRepository copy = *this;
    return loadListResult<CmsActivitiesByCategory, CmsActivitiesByCategoryResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить мероприятия с категориями"),
        [](const boost::json::value* json) { return CmsActivitiesByCategoryResponse::fromJson(json); },
        [copy]() {
            return copy.cmsPostUri(eventsWithCategoriesBody(),
                                   QueryParameters{{QStringLiteral("isBySection"), QStringLiteral("true")}});
        },
        [](const CmsActivitiesByCategoryResponse& r) {
            return ListLoadResult<CmsActivitiesByCategory>::success(r.data.value_or(QList<CmsActivitiesByCategory>()),
                                                                    0, 0, 0);
        },
        QStringLiteral("Загрузка мероприятий с категориями"));
}

QCoro::Task<LoadResult<std::optional<BaseCmsActivity>>> CmsEventsRepository::fetchEventById(std::int64_t id) {
    const NewCmsRepository copy = *this;
    return loadResult<std::optional<BaseCmsActivity>, CmsActivitiesResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить мероприятие"),
        [](const boost::json::value* json) { return CmsActivitiesResponse::fromJson(json); },
        [copy, id]() { return copy.cmsPostUri(eventByIdBody(id)); },
        [](const CmsActivitiesResponse& r) {
            return LoadResult<std::optional<BaseCmsActivity>>::success(
                r.data.isEmpty() ? std::nullopt : std::optional<BaseCmsActivity>(r.data.first()));
        },
        QStringLiteral("Загрузка мероприятия"));
}

} // namespace zanth
