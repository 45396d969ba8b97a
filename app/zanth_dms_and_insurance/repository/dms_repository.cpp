/*
 * Turns two GET requests to the insurance service into results that the stores can await. Each
 * method builds its URL from the back end address current at that moment, then hands loadResult
 * the failure text, a parser, the request and a mapping from parsed response to result. Neither
 * method awaits anything itself; it returns the task loadResult gives it.
 */
#include "dms_repository.h"

#include "zanth_common/services/network/api_client.h"
#include "zanth_common/services/network/load_result_mixin.h"

namespace zanth::dms {

DmsRepository::DmsRepository(ApiClient& api, const UserErrors& userErrors) : m_api(&api), m_userErrors(&userErrors) {}

QString DmsRepository::baseUrl() const { return m_api->backendUrl() + QStringLiteral("/lumo-dms/api/v1"); }

QCoro::Task<LoadResult<Dms>> DmsRepository::fetchDms() {
    // The request lambda captures this pointer and the finished URL by value, so it does not reach
    // back into the repository.
    ApiClient* api = m_api;
    const QString url = createPath(QStringLiteral("/dms"));
    return loadResult<Dms, DmsResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить информацию ДМС полиса"),
        [](const boost::json::value* json) { return DmsResponse::fromJson(json); },
        [api, url]() { return api->get(url); },
        [](const DmsResponse& r) {
            // The data is copied as it came, so a missing policy reaches the store as a result
            // without data.
            LoadResult<Dms> result;
            result.data = r.data;
            return result;
        },
        QStringLiteral("Загрузка информации ДМС полиса"));
}

QCoro::Task<LoadResult<QList<DmsProgram>>> DmsRepository::fetchProgramsDms() {
    ApiClient* api = m_api;
    const QString url = createPath(QStringLiteral("/dms/program/list"));
    return loadResult<QList<DmsProgram>, DmsProgramsResponse>(
        *m_userErrors, QStringLiteral("Не удалось загрузить программы ДМС"),
        [](const boost::json::value* json) { return DmsProgramsResponse::fromJson(json); },
        [api, url]() { return api->get(url); },
        [](const DmsProgramsResponse& r) { return LoadResult<QList<DmsProgram>>::success(r.data); },
        QStringLiteral("Загрузка листа программ ДМС полисов"));
}

} // namespace zanth::dms
