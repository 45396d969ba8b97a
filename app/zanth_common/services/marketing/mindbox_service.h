#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstddef>

namespace zanth {

// The marketing-events client. This host has no marketing service to talk to: the client keeps
// the operations it is given (the latest ones, for the logs and the checks) and sends nothing.
class MindboxService {
public:
    struct Operation {
        QString name;
        QJsonObject body;
    };

    // The longest record kept: a long session forgets its oldest operations.
    static constexpr std::size_t kKept = 200;

    // Not awaited by its callers: on this host it only keeps the operation.
    void executeAsyncOperation(const QString& name, const QJsonObject& body);
    // Completes at once and does nothing.
    QCoro::Task<void> executeLogout();

    const QList<Operation>& operations() const { return m_operations; }

private:
    QList<Operation> m_operations;
};

} // namespace zanth
