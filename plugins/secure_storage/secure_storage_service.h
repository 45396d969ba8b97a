#pragma once

#include <QCoroTask>
#include <QString>

namespace plugins {

struct SecureStorageReply {
    enum class Status { ok, notFound, failed };
    Status status = Status::failed;
    QString value; // a read's text
    QString error; // why it failed; never holds a secret
};

// The platform's credential store for the application: texts under text keys, every entry
// under one service name of this application. It cannot list its entries.
class SecureStorageService {
public:
    static constexpr const char* serviceName = "secure_storage";

    virtual ~SecureStorageService() = default;
    virtual QCoro::Task<SecureStorageReply> read(QString key) = 0;
    virtual QCoro::Task<SecureStorageReply> write(QString key, QString value) = 0;
    // notFound when there was nothing to delete.
    virtual QCoro::Task<SecureStorageReply> remove(QString key) = 0;
};

} // namespace plugins
