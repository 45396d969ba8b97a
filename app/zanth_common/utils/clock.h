#pragma once

#include <QDateTime>

#include <functional>

namespace zanth::clock {

// The current local time that the date helpers read; tests pin it.
QDateTime now();

// Replaces the source of now(); an empty function restores the system clock.
void setNow(std::function<QDateTime()> source);

} // namespace zanth::clock
