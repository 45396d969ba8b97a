#pragma once

class QObject;

namespace zanth {

// A meter of the UI thread's stalls, for flows and benchmarks that check the running program
// stays responsive: nothing happens unless "lumo.stall.info=true" is among the logging rules. A
// timer asks to run every few milliseconds; whenever it runs late by more than kStallLogMs, the
// log gets "stall <ms> ms at <UTC time the stall began, hh:mm:ss.zzz> cpu <ms> ms" under
// "lumo.stall", the last figure the UI thread's own CPU time in it (less when the machine was busy).
inline constexpr int kStallLogMs = 30;
void installStallMeter(QObject* owner);

} // namespace zanth
