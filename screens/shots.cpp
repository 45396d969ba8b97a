#include "shots.h"

#include "event_watch.h"

#include <QApplication>
#include <QElapsedTimer>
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

void settle(int ms) {
    QElapsedTimer waited;
    waited.start();
    QTimer wake;
    // Two looks in a row, with a pass of the loop between them: what the first pass posted (a
    // layout, a repaint, a queued call) has run too.
    bool quietBefore = false;
    while (waited.elapsed() < ms) {
        waitForEvents(wake);
        const bool quiet = nothingDueWithin(ms - waited.elapsed(), &wake);
        if (quiet && quietBefore)
            return;
        quietBefore = quiet;
    }
}

bool settleUntil(const std::function<bool()>& condition, int ms) {
    QElapsedTimer waited;
    waited.start();
    QTimer wake;
    while (!condition()) {
        if (waited.elapsed() > ms)
            return false;
        waitForEvents(wake);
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
