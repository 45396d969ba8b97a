#include "voip_logs.h"

#include <QLoggingCategory>

#include <utility>

namespace zanth::messenger::voip {

namespace {
Q_LOGGING_CATEGORY(lcVoip, "lumo.voip", QtInfoMsg)
}

VoipLogs& VoipLogs::instance() {
    static VoipLogs logs;
    return logs;
}

VoipLogs::Sink VoipLogs::setSink(Sink sink) {
    return std::exchange(m_sink, std::move(sink));
}

void VoipLogs::print(const QString& entry) {
    qCInfo(lcVoip).noquote() << entry;
    if (m_sink)
        m_sink(entry);
}

void VoipLogs::i(const QString& text) {
    print(QStringLiteral("[VoIP] ") + text);
}

void VoipLogs::w(const QString& text, const std::optional<QString>& failure,
                 const std::optional<QString>& stackTrace) {
    QString entry = QStringLiteral("[VoIP] Warning: ") + text;
    if (failure)
        entry += QLatin1Char('\n') + *failure;
    if (stackTrace)
        entry += QLatin1Char('\n') + *stackTrace;
    print(entry);
}

void VoipLogs::e(const QString& text) {
    print(QStringLiteral("[VoIP] Error: ") + text);
}

void VoipLogs::d(const QString&) {
    // Below the level info, which is the only level the logger has.
}

} // namespace zanth::messenger::voip
