#pragma once

#include <QByteArray>

#include <cstdint>

namespace zanth::messenger {

// Where a room's cached history goes on below what was read of it: the oldest record read so
// far, in the order the cache pages by (origin time, then the record's stored key). Opaque to
// everything but the cache.
struct CachedEventsCursor {
    std::int64_t ts = 0;
    QByteArray key;
    bool operator==(const CachedEventsCursor&) const = default;

    // Where the records older than `ts` start: no stored key sorts below the empty one, so every
    // record of that millisecond is left out and every older one is read.
    static CachedEventsCursor below(std::int64_t ts) { return {ts, QByteArray()}; }
};

} // namespace zanth::messenger
