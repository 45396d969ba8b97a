#pragma once

#include <QObject>
#include <QString>

#include <vector>

class QAbstractAnimation;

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

// The first kind of thing found due, and (with `what`) which one, as the run's time profile names it.
enum class Due { nothing, unwatched, worker, timer, singleShot, animation, reply };
Due dueWithin(qint64 withinMs, const QObject* ignore = nullptr, QString* what = nullptr);
const char* nameOf(Due due);

// What the program's clock brings next on the UI thread, for a wait that moves that clock on
// instead of sleeping through it.
struct Coming {
    // A request on its way or a worker busy: only real time brings their end.
    bool busy = false;
    QString busyWith; // which, when asked for

    struct Clocked {
        QObject* object;
        int timerId;
        qint64 remainingMs;
        bool periodicQTimer; // a QTimer that starts its next period itself
    };
    std::vector<Clocked> timers;
    // Running animations that no group drives, but those that loop for ever.
    std::vector<QAbstractAnimation*> animations;
};
Coming whatComes(const QObject* ignore, bool nameTheBusy = false);

} // namespace screens
