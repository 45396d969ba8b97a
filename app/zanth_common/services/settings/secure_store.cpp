#include "secure_store.h"

namespace zanth {

const QStringList& secureStorageKeys() {
    static const QStringList keys = {
        QStringLiteral("accessToken"),
        QStringLiteral("refreshToken"),
        QStringLiteral("user"),
        QStringLiteral("login"),
        QStringLiteral("domain"),
        QStringLiteral("pinCodeKey"),
        QStringLiteral("pushToken"),
        QStringLiteral("matrixUserId"),
        QStringLiteral("backendUri"),
        QStringLiteral("useBiometricAuth"),
        QStringLiteral("speechRecognizeDenied"),
    };
    return keys;
}

} // namespace zanth
