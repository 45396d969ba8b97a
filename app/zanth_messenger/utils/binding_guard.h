#pragma once

#include <QProperty>

namespace zanth::messenger {

// Qt 6.4.2 frees a binding's dependency list while it walks it when a re-evaluation needs more
// dependency entries than the list holds (every property read counts, repeated reads too),
// which crashes in notifyObservers and endPropertyUpdateGroup. A binding calls this on its
// first evaluation so that its list has room for kReservedDependencies entries from the start;
// the list keeps that room, and a binding that reads fewer properties than that never grows it.
// Bindings therefore read each property once (a local copy for loops) and never one property
// per item of a list.
inline constexpr int kReservedDependencies = 32;

// The first kInlineDependencies entries live inside the binding itself: a binding that never
// reads more properties than that has no list to outgrow, and its reserve (some 800 bytes of
// list) would be memory for nothing.
inline constexpr int kInlineDependencies = 4;

inline void reserveBindingDependencies() {
    static const QProperty<int> placeholder;
    for (int i = 0; i < kReservedDependencies; ++i)
        (void)placeholder.value();
}

} // namespace zanth::messenger
