/*
 * Holds the fixed list of entry names that a store's read-all and delete-all walk through. A key
 * missing here can be written but is not read back or cleared with the rest; a renamed one leaves
 * its old entry behind.
 */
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
        QStringLiteral("pinAttemptsKey"),
        QStringLiteral("pinChangeAttemptsKey"),
        QStringLiteral("pushToken"),
        QStringLiteral("matrixUserId"),
        QStringLiteral("backendUri"),
        QStringLiteral("useBiometricAuth"),
        QStringLiteral("speechRecognizeDenied"),
        // The messenger cache's key.
        QStringLiteral("cfbxdrecw_vvkbqwqt_vpygjszdbh_jdn"),
    };
    return keys;
}

} // namespace zanth
