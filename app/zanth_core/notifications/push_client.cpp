#include "push_client.h"

namespace zanth {

QCoro::Task<std::optional<QString>> SilentPushClient::deleteToken() {
    co_return QStringLiteral("[core/no-app] No push application has been created");
}

} // namespace zanth
