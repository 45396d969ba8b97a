#pragma once

#include "matrix_api_ext.h"

#include <functional>
#include <memory>

namespace zanth {

class ServiceRegistry;

// The registered holder of the one homeserver client. The client is set once, in the constructor;
// its token and base address change in place (on connect and after every token refresh).
class MatrixApiExtWrapper {
public:
    explicit MatrixApiExtWrapper(std::unique_ptr<MatrixApiExt> client);
    MatrixApiExtWrapper(const MatrixApiExtWrapper&) = delete;
    MatrixApiExtWrapper& operator=(const MatrixApiExtWrapper&) = delete;

    MatrixApiExt& matrix() { return *m_baseMatrixApiExt; }

private:
    const std::unique_ptr<MatrixApiExt> m_baseMatrixApiExt;
};

// Registers the wrapper as a lazy singleton unless one is registered; the factory runs at the first
// use, with the settings of that moment.
void registerMatrixAtService(ServiceRegistry& registry,
                             std::function<std::shared_ptr<MatrixApiExtWrapper>()> factory);

} // namespace zanth
