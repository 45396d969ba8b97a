/*
 * Builds the content service searches for the education item and the trainings and turns the
 * replies into load results. Both loads post a body from searchBody and hand the request, the
 * parser and the conversion of the reply to the shared loading helpers, together with the failure
 * text to report. The page to load comes from the caller; nothing here remembers it.
 */
#include "cms_education_repository.h"

#include "zanth_common/services/network/load_result_mixin.h"

namespace zanth::education {

// Pages count from 0: the second page of trainings is asked for with size 100 and page 1.
boost::json::object CmsEducationRepository::searchBody(CmsContentType type, int size, std::int64_t page) {
    return boost::json::object{
        {"contentInfo", boost::json::object{{"type", json::fromQString(cmsContentTypeName(type))}}},
        {"pageInfo", boost::json::object{{"size", size}, {"page", page}}}};
}

QString CmsEducationRepository::trainingsFailureText(CmsContentType type) {
    return type == CmsContentType::externalTraining ? QStringLiteral("Не удалось загрузить внешнее обучение")
                                                    : QStringLiteral("Не удалось загрузить внутреннее обучение");
}

QCoro::Task<LoadResult<CmsEducation>> CmsEducationRepository::loadContent() {
    // The request closure holds this copy of the base part instead of this, so whenever it runs it
    // does not reach back to this object.
    const NewCmsRepository copy = *this;
    const QString failure = QStringLiteral("Не удалось загрузить обучение");
    return loadResult<CmsEducation, CmsEducationResponse>(
        *m_userErrors, failure, [](const boost::json::value* json) { return CmsEducationResponse::fromJson(json); },
        [copy, body = searchBody(CmsContentType::education, 2, 0)]() { return copy.cmsPostUri(body); },
        [failure](const CmsEducationResponse& r) {
            // An empty list has no first item to take, so this check must come before first().
            if (r.data.isEmpty())
                return LoadResult<CmsEducation>::failure(failure);
            return LoadResult<CmsEducation>::success(r.data.first());
        },
        QStringLiteral("Загрузка обучения"),
        // A search that finds no item fails like a refused one, with the server's texts if any.
        [](const CmsEducationResponse& r) { return std::optional<bool>(r.success && !r.data.isEmpty()); });
}

QCoro::Task<ListLoadResult<CmsTraining>> CmsEducationRepository::loadTrainings(CmsContentType type, std::int64_t page) {
    const NewCmsRepository copy = *this;
    const bool external = type == CmsContentType::externalTraining;
    return loadListResult<CmsTraining, CmsTrainingResponse>(
        *m_userErrors, trainingsFailureText(type),
        [](const boost::json::value* json) { return CmsTrainingResponse::fromJson(json); },
        [copy, body = searchBody(type, kTrainingsPageSize, page)]() { return copy.cmsPostUri(body); },
        [](const CmsTrainingResponse& r) {
            // The reply's total goes along with the items; TrainingState compares it with its list
            // to tell whether more can be loaded.
            return ListLoadResult<CmsTraining>::success(r.data, r.total, r.page, r.limit);
        },
        external ? QStringLiteral("Загрузка внешнего обучения") : QStringLiteral("Загрузка внутреннего обучения"));
}

} // namespace zanth::education
