/*
 * Keeps marketing operations in a bounded list in memory and sends none.
 */
#include "mindbox_service.h"

#include <QLoggingCategory>

namespace zanth {

namespace {
Q_LOGGING_CATEGORY(lcMarketing, "lumo.marketing", QtWarningMsg)
}

void MindboxService::executeAsyncOperation(const QString& name, const QJsonObject& body) {
    qCInfo(lcMarketing).noquote() << "operation" << name << "kept, not sent";
    // Trimmed before the append, so the 201st operation pushes out the first and the list stays at
    // 200.
    if (m_operations.size() >= qsizetype(kKept))
        m_operations.removeFirst();
    m_operations.push_back({name, body});
}

QCoro::Task<void> MindboxService::executeLogout() { co_return; }

} // namespace zanth
