#pragma once

#include "box_messenger_database.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <variant>

namespace zanth {
class SecureStore;
}

namespace zanth::messenger {

// Builds the cache database: the key from the secure store (made on first use), the file in the
// given folder, opened on the database's worker. The cache never opens without a key: a store
// that cannot be used gives no database this run and keeps both key and file. Only a key that is
// not 32 bytes, or that does not open the boxes, is deleted, with the file it cannot read; a new
// key then starts an empty cache.
class SecureBoxMessengerDatabase {
public:
    static const QString kKeyName;

    struct Failure {
        QString reason;
    };
    using Built = std::variant<std::shared_ptr<BoxMessengerDatabase>, Failure>;

    static QCoro::Task<Built> databaseBuilder(std::shared_ptr<SecureStore> secureStore, QString path);

private:
    static QCoro::Task<Built> build(std::shared_ptr<SecureStore> secureStore, QString path, bool mayRenewKey);
};

} // namespace zanth::messenger
