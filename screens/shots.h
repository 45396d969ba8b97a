#pragma once

#include "zanth_common/ui/theme/app_theme.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <any>
#include <functional>
#include <memory>

namespace screens {

inline constexpr QSize kWide{1280, 720};
// Just below the width where the pages take their phone layout.
inline constexpr QSize kNarrow{639, 720};

// One picture: its file name, the caption in the index, the window size, and what puts the page
// into its state and draws it.
struct Shot {
    QString name;
    QString label;
    QSize size = kWide;
    std::function<QImage(QSize size)> draw;
};

// What the shots of a run share. The areas' set-ups are heavy (a whole program against the stand),
// so one is kept at a time, made on first use and dropped when another area asks for its own.
class ScreensEnv {
public:
    explicit ScreensEnv(zanth::Brightness brightness) : m_brightness(brightness) {}
    zanth::Brightness brightness() const { return m_brightness; }

    template <typename T> T& use() {
        if (auto* held = std::any_cast<std::shared_ptr<T>>(&m_held))
            return **held;
        m_held.reset(); // the previous one goes before the next is made
        auto made = std::make_shared<T>(*this);
        m_held = made;
        return *made;
    }
    void release() { m_held.reset(); }

private:
    zanth::Brightness m_brightness;
    std::any m_held;
};

// Runs the event loop until nothing the program started is due within the rest of ms milliseconds
// (no timer about to fire, no animation, request or worker running: event_watch.h), at most ms:
// the state is the one ms later, reached as soon as nothing more would change it. The program's
// timers run on a clock of the shots' own: with no request, worker or animation running, the
// clock moves at once to the next timer's tick within the wait instead of sleeping to it.
void settle(int ms);
// Runs the event loop until condition holds, the program's clock moving on as in settle(); false
// after ms milliseconds of it.
bool settleUntil(const std::function<bool()>& condition, int ms = 15000);

// The run's time profile, written when SCREENS_PROFILE names a file (a folder, ending in "/": a
// file of the run's own in it): per shot, one line with its
// whole time and what the time went to (each kind of thing a wait waited for, the takes of its
// picture), and at the end the things that kept the waits going longest. Off, it costs nothing.
namespace profile {
bool on();
void beginShot(const QString& name);
void endShot();
void add(const char* key, qint64 value);
void addWhat(const QString& what, qint64 ms);
void busyWith(const QString& what);
QString lastBusy();
void finish();
} // namespace profile

// An area's shots join the run from their own file (screens/<area>_shots.cpp, found by the build),
// with one registration beside the function that adds them:
//     const screens::ShotsArea kClaimsShotsArea(QStringLiteral("claims"), addClaimsShots);
// The areas are drawn in the order of their ranks, then of their names; a feature's area takes the
// default rank, after the program's own. The registration's name must be the file's own: the
// screens program compiles its files in unity batches.
using AddShots = void (*)(QList<Shot>& shots, ScreensEnv& env);
struct ShotsArea {
    static constexpr int kFeatureRank = 100;
    ShotsArea(QString name, AddShots add, int rank = kFeatureRank);
};
// Every registered area's shots, in the areas' order; an area or a shot name registered twice
// is a fault that names it.
QList<Shot> registeredShots(ScreensEnv& env, QString* fault);

} // namespace screens
