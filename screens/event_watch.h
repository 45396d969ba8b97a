#pragma once

#include <QObject>

namespace screens {

// What the program still has coming on the UI thread: a timer about to fire, an animation running,
// a request on its way, a worker busy. A shot waits for these instead of a fixed time, so it is drawn
// as soon as its page is done and never before.
//
// Started before the application is made: every QObject made after it on the UI thread is known.
void watchObjects();

// Nothing of the above is due within the next `withinMs` milliseconds. `ignore` is the caller's own
// object (its wake-up timer). Without watchObjects() it is never true.
bool nothingDueWithin(qint64 withinMs, const QObject* ignore = nullptr);

} // namespace screens
