#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_dms_and_insurance/models/dms_models.h"

#include <QCoroTask>

namespace zanth {
class ApiClient;
class UserErrors;
} // namespace zanth

namespace zanth::dms {

// The insurance service: the caller's own policy and the medical programmes. Keeps no state;
// never throws.
class DmsRepository {
public:
    // Both must outlive the repository and its calls.
    DmsRepository(ApiClient& api, const UserErrors& userErrors);

    // Read at every call, so that a change of back end counts at once.
    QString baseUrl() const;

    // The data is absent when the employee has no policy.
    QCoro::Task<LoadResult<Dms>> fetchDms();
    QCoro::Task<LoadResult<QList<DmsProgram>>> fetchProgramsDms();

private:
    QString createPath(const QString& path) const { return baseUrl() + path; }

    ApiClient* m_api;
    const UserErrors* m_userErrors;
};

} // namespace zanth::dms
