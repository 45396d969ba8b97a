#pragma once

#include "zanth_common/models/load_result.h"
#include "zanth_common/models/user/user_responses.h"

#include <QCoroTask>

namespace zanth {

// The cities of the same service.
class CommonDataRepository {
public:
    QString baseUrl() const;
    QCoro::Task<ListLoadResult<City>> fetchCities();
    QCoro::Task<ListLoadResult<City>> fetchFavoriteCities();
};

} // namespace zanth
