#pragma once

#include <QString>

#include <optional>

namespace zanth {

// The open room as the desktop notifications read and record it (encoded, as route paths carry
// it), until the messenger's own open-room store takes this over.
class OpenRoomRecord {
public:
    std::optional<QString> lastRoomId() const { return m_lastRoomId; }
    void setLastRoomId(const QString& encodedRoomId) { m_lastRoomId = encodedRoomId; }

private:
    std::optional<QString> m_lastRoomId;
};

} // namespace zanth
