#pragma once

#include <QString>

namespace zanth {

// FNV-1a over the UTF-16 code units: the same for the same text in every run,
// unlike qHash, which is seeded per process.
inline quint32 stableTextHash(const QString& text) {
    quint32 hash = 2166136261u;
    for (const QChar c : text) {
        hash ^= c.unicode() & 0xFFu;
        hash *= 16777619u;
        hash ^= c.unicode() >> 8;
        hash *= 16777619u;
    }
    return hash;
}

} // namespace zanth
