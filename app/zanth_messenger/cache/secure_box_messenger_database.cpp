/*
 * Turns a key text from the secure store and a file path into an opened database, as one chain of
 * awaited steps: read the store, make or decode the key, open on the worker, then sort an opening
 * error by its exception type. Deleting the key leads back into the same function with renewal
 * switched off, so the chain ends after a second attempt at most. A new key is stored before the
 * database object exists, and old files go before a new one is opened.
 */
#include "secure_box_messenger_database.h"

#include "zanth_common/services/settings/secure_store.h"

#include <QCoroFuture>
#include <QLoggingCategory>

#include <sodium.h>

Q_LOGGING_CATEGORY(lcMessengerCacheKey, "lumo.messenger.cache.key")

namespace zanth::messenger {

const QString SecureBoxMessengerDatabase::kKeyName = QStringLiteral("cfbxdrecw_vvkbqwqt_vpygjszdbh_jdn");

namespace {

// Writing and reading the key must share these options, since the URL alphabet differs from the
// standard one in two characters. Padding stays on: 32 bytes become 44 characters.
QByteArray::Base64Options keyEncoding() {
    return QByteArray::Base64UrlEncoding;
}

} // namespace

QCoro::Task<SecureBoxMessengerDatabase::Built>
SecureBoxMessengerDatabase::databaseBuilder(std::shared_ptr<SecureStore> secureStore, QString path) {
    auto building = build(secureStore, path, true);
    co_return co_await std::move(building);
}

QCoro::Task<SecureBoxMessengerDatabase::Built>
SecureBoxMessengerDatabase::build(std::shared_ptr<SecureStore> secureStore, QString path, bool mayRenewKey) {
    if (!secureStore)
        co_return Failure{QStringLiteral("no secure store")};
    if (sodium_init() < 0)
        co_return Failure{QStringLiteral("libsodium does not start")};
    auto reading = secureStore->readAll();
    const SecureStoreContents contents = co_await std::move(reading);
    // A store that fails to answer must not pass for one without a key: the branch below would
    // make a new key and the file the old key still opens would be deleted.
    if (!contents.status.ok) {
        qCInfo(lcMessengerCacheKey) << "no usable secure store, the messenger cache stays off:"
                                    << contents.status.error;
        co_return Failure{contents.status.error};
    }
    QString stored = contents.values.value(kKeyName);
    bool fresh = false;
    if (stored.isEmpty()) {
        BoxMessengerDatabase::Key key{};
        randombytes_buf(key.data(), key.size());
        stored = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(key.data()), int(key.size())).toBase64(keyEncoding()));
        sodium_memzero(key.data(), key.size());
        // Stored before any file is made with it; otherwise a failed write would leave a cache
        // that the next run has no key for.
        auto writing = secureStore->write(kKeyName, stored);
        const SecureStoreStatus written = co_await std::move(writing);
        if (!written.ok) {
            qCInfo(lcMessengerCacheKey) << "the cache key cannot be stored:" << written.error;
            co_return Failure{written.error};
        }
        fresh = true;
    }
    // A key just made takes the same way back through its text. Decoding skips characters outside
    // the alphabet instead of failing, so the size shows the damage: a text cut to 40 characters
    // gives 30 bytes.
    const QByteArray decoded = QByteArray::fromBase64(stored.toLatin1(), keyEncoding());
    if (decoded.size() != qsizetype(BoxMessengerDatabase::kKeyBytes)) {
        qCWarning(lcMessengerCacheKey) << "the cache key is not 32 bytes: key and cache are deleted";
        auto removing = secureStore->remove(kKeyName);
        const SecureStoreStatus removed = co_await std::move(removing);
        BoxMessengerDatabase::removeFiles(path);
        // A key that could not be removed would only be read again by a second attempt.
        if (!mayRenewKey || !removed.ok)
            co_return Failure{QStringLiteral("the cache key is not 32 bytes")};
        auto renewing = build(secureStore, path, false);
        co_return co_await std::move(renewing);
    }
    // What a new key finds on disk was sealed under another one.
    if (fresh)
        BoxMessengerDatabase::removeFiles(path);
    BoxMessengerDatabase::Key key{};
    std::copy(decoded.begin(), decoded.end(), key.begin());
    auto database = std::make_shared<BoxMessengerDatabase>(path, key);
    sodium_memzero(key.data(), key.size());

    const auto openOnce = [](BoxMessengerDatabase& db) {
        db.open();
        return true;
    };
    auto opening = database->call(openOnce);
    WorkResult<bool> opened = co_await std::move(opening);
    if (!opened.error)
        co_return database;
    // The key does not open the boxes: both go, and a new key starts an empty cache. A damaged or foreign
    // file gets a new, empty one in its place and the key stays.
    bool wrongKey = false;
    QString reason;
    // Rethrown only to learn its type. Handlers are tried in order, so the key error stands before
    // the general one.
    try {
        std::rethrow_exception(opened.error);
    } catch (const CacheRecordError& e) {
        wrongKey = true;
        reason = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
        reason = QStringLiteral("unknown error");
    }
    if (wrongKey) {
        qCWarning(lcMessengerCacheKey).noquote()
            << "the cache does not open with its key, key and cache are deleted:" << reason;
        // Closed on the worker and awaited before the files go, as some platforms refuse to delete
        // an open file.
        auto closing = database->call([](BoxMessengerDatabase& db) {
            db.close();
            return true;
        });
        co_await std::move(closing);
        database.reset();
        auto removing = secureStore->remove(kKeyName);
        const SecureStoreStatus removed = co_await std::move(removing);
        BoxMessengerDatabase::removeFiles(path);
        if (!mayRenewKey || !removed.ok)
            co_return Failure{reason};
        auto renewing = build(secureStore, path, false);
        co_return co_await std::move(renewing);
    }
    qCWarning(lcMessengerCacheKey).noquote() << "the cache file is not usable and is made anew:" << reason;
    // One job does all three steps, so no other call on the worker comes between the removal and
    // the new file.
    auto reopening = database->call([path](BoxMessengerDatabase& db) {
        db.close();
        BoxMessengerDatabase::removeFiles(path);
        db.open();
        return true;
    });
    WorkResult<bool> reopened = co_await std::move(reopening);
    if (reopened.error)
        co_return Failure{QStringLiteral("the cache file cannot be made")};
    co_return database;
}

} // namespace zanth::messenger
