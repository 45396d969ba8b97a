#include "matrix_api_ext_wrapper.h"

#include "zanth_common/services/service_registry.h"

#include <stdexcept>

namespace zanth {

MatrixApiExtWrapper::MatrixApiExtWrapper(std::unique_ptr<MatrixApiExt> client)
    : m_baseMatrixApiExt(std::move(client)) {
    if (!m_baseMatrixApiExt)
        throw std::invalid_argument("MatrixApiExtWrapper needs a client");
}

void registerMatrixAtService(ServiceRegistry& registry,
                             std::function<std::shared_ptr<MatrixApiExtWrapper>()> factory) {
    if (registry.isRegistered<MatrixApiExtWrapper>())
        return;
    registry.registerLazySingleton<MatrixApiExtWrapper>(std::move(factory));
}

} // namespace zanth
