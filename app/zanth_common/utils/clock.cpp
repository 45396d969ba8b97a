/*
 * Holds one replaceable time source shared by the whole process; while none is set, now() falls
 * back to the system clock.
 */
#include "clock.h"

namespace zanth::clock {

namespace {
std::function<QDateTime()>& source() {
    static std::function<QDateTime()> current;
    return current;
}
} // namespace

QDateTime now() {
    const auto& current = source();
    return current ? current().toLocalTime() : QDateTime::currentDateTime();
}

void setNow(std::function<QDateTime()> replacement) {
    source() = std::move(replacement);
}

} // namespace zanth::clock
