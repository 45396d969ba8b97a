#pragma once

#include "zanth_messenger/models/voip/call_enums.h"

#include <QString>

#include <functional>
#include <optional>

namespace zanth::messenger::voip {

// The call module's logger: every entry starts with "[VoIP]"; debug entries lie below the level
// info and print nothing.
class VoipLogs {
public:
    static VoipLogs& instance();

    VoipLogsLevel level() const { return m_level; }

    void i(const QString& text);
    void w(const QString& text, const std::optional<QString>& failure = std::nullopt,
           const std::optional<QString>& stackTrace = std::nullopt);
    void e(const QString& text);
    void d(const QString& text);

    // Tests read the printed entries; empty: the debug console only.
    using Sink = std::function<void(const QString& entry)>;
    Sink setSink(Sink sink);

private:
    void print(const QString& entry);

    VoipLogsLevel m_level = VoipLogsLevel::info;
    Sink m_sink;
};

inline VoipLogs& voipLog() {
    return VoipLogs::instance();
}

} // namespace zanth::messenger::voip
