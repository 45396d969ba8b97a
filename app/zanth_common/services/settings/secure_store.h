#pragma once

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

namespace zanth {

// The outcome of one secure-store operation. `unavailable`: the store cannot be used at all
// in this run (no Secret Service, locked keyring); values then live only in memory.
struct SecureStoreStatus {
    bool ok = true;
    bool unavailable = false;
    QString error; // never holds a secret

    static SecureStoreStatus success() { return {}; }
    static SecureStoreStatus failure(QString why, bool unavailable) {
        return {false, unavailable, std::move(why)};
    }
};

struct SecureStoreContents {
    QHash<QString, QString> values;
    SecureStoreStatus status;
};

// Texts under text keys, encrypted by the platform. Scoped to this application's fixed keys
// (secureStorageKeys()): the platform store cannot enumerate, so read-all and delete-all go
// over that list and never touch another program's entries.
class SecureStore {
public:
    virtual ~SecureStore() = default;
    virtual QCoro::Task<SecureStoreContents> readAll() = 0;
    virtual QCoro::Task<SecureStoreStatus> write(QString key, QString value) = 0;
    // Removing a key that is not there succeeds.
    virtual QCoro::Task<SecureStoreStatus> remove(QString key) = 0;
    virtual QCoro::Task<SecureStoreStatus> removeAll() = 0;
};

// Every key the settings keep in the secure store.
const QStringList& secureStorageKeys();

} // namespace zanth
