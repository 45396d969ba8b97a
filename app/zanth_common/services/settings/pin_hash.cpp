/*
 * Hashes and checks PINs with libsodium. The stored text carries its own salt and limits, so
 * verify() needs nothing beside it, and hashing one PIN twice gives different texts that cannot be
 * compared directly. The worker variants run the same functions on the global thread pool and
 * resume the caller with the result.
 */
#include "pin_hash.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <sodium.h>

namespace zanth::pin_hash {

namespace {

bool sodiumReady() {
    // libsodium returns 1 when already initialised, so only a negative result is a failure. The
    // outcome is kept for the run.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

} // namespace

QString hash(const QString& pin) {
    if (!sodiumReady())
        return {};
    const QByteArray utf8 = pin.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool looksLikeHash(const QString& stored) {
    // The limit counts the closing zero byte, so a valid text is strictly shorter.
    return stored.startsWith(QLatin1String("$argon2id$")) && stored.size() < crypto_pwhash_STRBYTES;
}

bool verify(const QString& stored, const QString& pin) {
    if (!looksLikeHash(stored) || !sodiumReady())
        return false;
    const QByteArray hashed = stored.toLatin1();
    const QByteArray utf8 = pin.toUtf8();
    return crypto_pwhash_str_verify(hashed.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

QCoro::Task<bool> verifyOnWorker(QString stored, QString pin) {
    // The lambda owns both texts, as it runs on another thread.
    auto checking =
        QtConcurrent::run([stored = std::move(stored), pin = std::move(pin)] { return verify(stored, pin); });
    const bool right = co_await std::move(checking);
    co_return right;
}

QCoro::Task<QString> hashOnWorker(QString pin) {
    auto hashing = QtConcurrent::run([pin = std::move(pin)] { return hash(pin); });
    QString hashed = co_await std::move(hashing);
    co_return hashed;
}

} // namespace zanth::pin_hash
