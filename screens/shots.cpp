#include "shots.h"

#include "event_watch.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QAbstractAnimation>
#include <QTimerEvent>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace screens {

namespace {

// Wakes the loop to look again: a worker's end or a timer's approach posts nothing to it.
constexpr int kLookEveryMs = 10;

void waitForEvents(QTimer& wake) {
    if (!wake.isActive())
        wake.start(kLookEveryMs);
    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    // As the program's own loop does between its turns: outside exec() an object given to
    // deleteLater() would stay until the run ends, and a wait for it to go would last its whole time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

namespace profile {

namespace {

struct State {
    bool checked = false;
    std::unique_ptr<QFile> file;
    QString shot;
    QElapsedTimer shotTime;
    QMap<QByteArray, qint64> shotValues;
    QMap<QByteArray, qint64> runValues;
    QHash<QString, qint64> whatMs;
    QString lastBusy;
};

State& state() {
    static State instance;
    if (!instance.checked) {
        instance.checked = true;
        QString path = qEnvironmentVariable("SCREENS_PROFILE");
        // A folder: a file of each run's own, for runs side by side.
        if (path.endsWith(QLatin1Char('/')))
            path += QStringLiteral("%1.tsv").arg(QCoreApplication::applicationPid());
        if (!path.isEmpty()) {
            instance.file = std::make_unique<QFile>(path);
            if (!instance.file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
                instance.file.reset();
        }
    }
    return instance;
}

} // namespace

bool on() {
    return state().file != nullptr;
}

void beginShot(const QString& name) {
    State& s = state();
    if (!s.file)
        return;
    s.shot = name;
    s.shotValues.clear();
    s.shotTime.start();
}

void endShot() {
    State& s = state();
    if (!s.file || s.shot.isEmpty())
        return;
    const qint64 total = s.shotTime.elapsed();
    QByteArray line = s.shot.toUtf8() + "\ttotal=" + QByteArray::number(total);
    for (auto it = s.shotValues.cbegin(); it != s.shotValues.cend(); ++it)
        line += "\t" + it.key() + "=" + QByteArray::number(it.value());
    s.file->write(line + "\n");
    s.file->flush();
    s.runValues["total"] += total;
    for (auto it = s.shotValues.cbegin(); it != s.shotValues.cend(); ++it)
        s.runValues[it.key()] += it.value();
    s.shot.clear();
}

void add(const char* key, qint64 value) {
    State& s = state();
    if (s.file)
        s.shotValues[QByteArray(key)] += value;
}

void busyWith(const QString& what) {
    State& s = state();
    if (s.file)
        s.lastBusy = what;
}

QString lastBusy() {
    return state().lastBusy;
}

void addWhat(const QString& what, qint64 ms) {
    State& s = state();
    if (s.file)
        s.whatMs[what] += ms;
}

void finish() {
    State& s = state();
    if (!s.file)
        return;
    QByteArray line = "RUN";
    for (auto it = s.runValues.cbegin(); it != s.runValues.cend(); ++it)
        line += "\t" + it.key() + "=" + QByteArray::number(it.value());
    s.file->write(line + "\n");
    QList<std::pair<qint64, QString>> longest;
    for (auto it = s.whatMs.cbegin(); it != s.whatMs.cend(); ++it)
        longest.append({it.value(), it.key()});
    std::sort(longest.begin(), longest.end(), std::greater<>());
    for (qsizetype i = 0; i < std::min<qsizetype>(40, longest.size()); ++i)
        s.file->write("WHAT\t" + QByteArray::number(longest[i].first) + "\t" + longest[i].second.toUtf8() + "\n");
    s.file->close();
}

} // namespace profile

namespace {

// The program's clock in the shots: real time plus the time the waits jumped over. A jump moves
// it to the next thing due (a timer's tick) when nothing but the clock would
// bring it, so a wait costs what the program does, not what it waits for.
struct ProgramClock {
    qint64 skew = 0;
    // Each timer's deadline in the program's clock is its real one plus the skew it started at:
    // seen first at a look, or further off than at the last look (started again under the same
    // id), it started since the last look, at the skew then.
    struct Started {
        qint64 skew;
        qint64 realRemaining;
    };
    QHash<std::pair<const QObject*, int>, Started> started;

    qint64 remaining(const Coming::Clocked& timer) const {
        return timer.remainingMs + started.value({timer.object, timer.timerId}).skew - skew;
    }
    void see(const Coming& coming) {
        QHash<std::pair<const QObject*, int>, Started> seen;
        for (const Coming::Clocked& timer : coming.timers) {
            const std::pair<const QObject*, int> key{timer.object, timer.timerId};
            const auto before = started.constFind(key);
            if (before != started.cend() && timer.remainingMs <= before->realRemaining)
                seen.insert(key, {before->skew, timer.remainingMs});
            else
                seen.insert(key, {skew, timer.remainingMs});
        }
        started = std::move(seen);
    }
    // A timer that ticked: whatever runs under its id now started at this skew.
    void ticked(const Coming::Clocked& timer) { started.remove({timer.object, timer.timerId}); }
};

ProgramClock& programClock() {
    static ProgramClock clock;
    return clock;
}

// The tick the timer's own time would give. A QTimer that repeats counts its next period from
// now, as from its due time.
void fire(const Coming::Clocked& timer) {
    QPointer<QObject> alive(timer.object);
    QTimerEvent tick(timer.timerId);
    QCoreApplication::sendEvent(timer.object, &tick);
    if (!timer.periodicQTimer || !alive)
        return;
    auto* qtimer = static_cast<QTimer*>(alive.data());
    if (qtimer->isActive() && qtimer->timerId() == timer.timerId)
        qtimer->start();
}

} // namespace

namespace {

// The profile's name of an animation: its class, its owner's and its length.
QString animationName(const QAbstractAnimation& animation) {
    QString name = QStringLiteral("an animation ") + QString::fromLatin1(animation.metaObject()->className());
    if (const QObject* owner = animation.parent())
        name += QStringLiteral(" of ") + QString::fromLatin1(owner->metaObject()->className());
    return name + QStringLiteral(" %1 ms").arg(animation.totalDuration());
}

enum class Step {
    ticked, // a timer the program's clock passed ticked
    busy,   // a request, a worker or an animation: real time must pass
    jumped, // the clock moved to the next timer's tick
    quiet,  // nothing due within the budget
};

// One pass of the loop, then what the program's clock brings within `budget` ms: a timer it
// passed ticks, and with nothing but timers to wait for, the clock moves to the next one's tick.
Step step(QTimer& wake, bool waitForMore, qint64 budget) {
    if (waitForMore) {
        waitForEvents(wake);
    } else {
        QApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ProgramClock& clock = programClock();
    const Coming coming = whatComes(&wake, profile::on());
    clock.see(coming);
    // The one longest due ticks: its tick may end or delete the others, which the next look sees.
    const Coming::Clocked* due = nullptr;
    for (const Coming::Clocked& timer : coming.timers)
        if (clock.remaining(timer) <= 0 && (!due || clock.remaining(timer) < clock.remaining(*due)))
            due = &timer;
    if (due) {
        fire(*due);
        clock.ticked(*due);
        return Step::ticked;
    }
    // An animation runs in real time: what it shows on its way (a page sliding in, a backdrop
    // taken of it, a picture decoded at the size it had then) meets the requests, workers and
    // clicks as it does in the program. Moving animations on with the clock changed such shots.
    if (coming.busy || !coming.animations.empty()) {
        if (profile::on())
            profile::busyWith(coming.busy ? coming.busyWith : animationName(*coming.animations.front()));
        return Step::busy;
    }
    qint64 soonest = -1;
    for (const Coming::Clocked& timer : coming.timers) {
        const qint64 due = clock.remaining(timer);
        if (soonest < 0 || due < soonest)
            soonest = due;
    }
    if (soonest >= 0 && soonest <= budget) {
        clock.skew += soonest;
        profile::add("clock.jumped_ms", soonest);
        return Step::jumped;
    }
    return Step::quiet;
}

const char* keyOf(bool until, Step step) {
    static const char* const kSettle[] = {"settle.ticked", "settle.busy", "settle.jumped", "settle.quiet"};
    static const char* const kUntil[] = {"until.ticked", "until.busy", "until.jumped", "until.quiet"};
    return (until ? kUntil : kSettle)[int(step)];
}

// The time a wait spent, per kind of step, for the run's profile.
class StepTimes {
public:
    explicit StepTimes(const QElapsedTimer& waited) : m_waited(waited), m_on(profile::on()) {}
    void add(bool until, Step step) {
        if (!m_on)
            return;
        const qint64 now = m_waited.elapsed();
        profile::add(keyOf(until, step), now - m_at);
        if (step == Step::busy)
            profile::addWhat(QString::fromLatin1(keyOf(until, step)) + QLatin1Char(' ') + profile::lastBusy(),
                             now - m_at);
        m_at = now;
    }

private:
    const QElapsedTimer& m_waited;
    bool m_on;
    qint64 m_at = 0;
};

} // namespace

void settle(int ms) {
    QElapsedTimer waited;
    waited.start();
    QTimer wake;
    const qint64 skewAtStart = programClock().skew;
    const auto elapsed = [&] { return waited.elapsed() + programClock().skew - skewAtStart; };
    StepTimes times(waited);
    profile::add("settle.calls", 1);
    // Two quiet looks in a row, with a pass of the loop between them: what the first pass posted
    // (a layout, a repaint, a queued call) has run too.
    bool quietBefore = false;
    bool waitForMore = true;
    while (elapsed() < ms) {
        const Step taken = step(wake, waitForMore, ms - elapsed());
        times.add(false, taken);
        if (taken == Step::quiet && quietBefore)
            return;
        quietBefore = taken == Step::quiet;
        waitForMore = taken == Step::busy;
    }
}

bool settleUntil(const std::function<bool()>& condition, int ms) {
    QElapsedTimer waited;
    waited.start();
    QTimer wake;
    const qint64 skewAtStart = programClock().skew;
    const auto elapsed = [&] { return waited.elapsed() + programClock().skew - skewAtStart; };
    StepTimes times(waited);
    bool waitForMore = true;
    while (!condition()) {
        if (elapsed() > ms)
            return false;
        // What the condition waits for may come from outside what the clock sees: with nothing
        // due, real time passes.
        const Step taken = step(wake, waitForMore, ms - elapsed());
        times.add(true, taken);
        waitForMore = taken == Step::busy || taken == Step::quiet;
    }
    return true;
}

namespace {

struct Area {
    QString name;
    AddShots add;
    int rank;
};

// Filled while the program's statics are made, before main() runs: a function's static, so that
// it exists whichever file registers first.
QList<Area>& areas() {
    static QList<Area> registered;
    return registered;
}

} // namespace

ShotsArea::ShotsArea(QString name, AddShots add, int rank) {
    areas().append({std::move(name), add, rank});
}

QList<Shot> registeredShots(ScreensEnv& env, QString* fault) {
    QList<Area> ordered = areas();
    std::sort(ordered.begin(), ordered.end(), [](const Area& a, const Area& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.name < b.name;
    });
    QList<Shot> shots;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        if (i > 0 && ordered[i].name == ordered[i - 1].name) {
            if (fault)
                *fault = QStringLiteral("the shots' area \"%1\" is registered twice").arg(ordered[i].name);
            return {};
        }
        ordered[i].add(shots, env);
    }
    // Two shots of one name write one file: the later one would hide the earlier without a word.
    QSet<QString> names;
    for (const Shot& shot : shots) {
        if (names.contains(shot.name)) {
            if (fault)
                *fault = QStringLiteral("the shot \"%1\" is registered twice").arg(shot.name);
            return {};
        }
        names.insert(shot.name);
    }
    return shots;
}

} // namespace screens
