#include "event_watch.h"

#include <QAbstractAnimation>
#include <QAnimationGroup>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QNetworkReply>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_set>

// Qt's own table of debugging hooks (what object inspectors use): a function called for every
// QObject made and destroyed. Declared here because only Qt's private headers declare it.
extern quintptr Q_DECL_IMPORT qtHookData[];

namespace screens {

namespace {

// The table's layout, as Qt keeps it since 5.4: a version, the table's size, then the hooks.
constexpr int kHookDataVersion = 0;
constexpr int kHookDataSize = 1;
constexpr int kAddQObject = 3;
constexpr int kRemoveQObject = 4;
using ObjectHook = void (*)(QObject*);

struct Watched {
    std::mutex mutex;
    std::thread::id uiThread;
    ObjectHook chainedAdd = nullptr;
    ObjectHook chainedRemove = nullptr;
    // Made since the last look: sorted into the kinds below once they are whole.
    std::unordered_set<QObject*> fresh;
    std::unordered_set<QObject*> timers;
    std::unordered_set<QObject*> singleShots; // QTimer::singleShot's own objects
    std::unordered_set<QObject*> animations;
    std::unordered_set<QObject*> replies;
    std::unordered_set<QObject*> pools;
    bool on = false;
};

Watched& watched() {
    static Watched instance;
    return instance;
}

void added(QObject* object) {
    Watched& w = watched();
    // Only the UI thread's objects are looked at, and only from the UI thread.
    if (std::this_thread::get_id() == w.uiThread) {
        const std::lock_guard lock(w.mutex);
        w.fresh.insert(object);
    }
    if (w.chainedAdd)
        w.chainedAdd(object);
}

void removed(QObject* object) {
    Watched& w = watched();
    {
        const std::lock_guard lock(w.mutex);
        w.fresh.erase(object);
        w.timers.erase(object);
        w.singleShots.erase(object);
        w.animations.erase(object);
        w.replies.erase(object);
        w.pools.erase(object);
    }
    if (w.chainedRemove)
        w.chainedRemove(object);
}

// Called on the UI thread outside any constructor, so each fresh object is whole by now.
void sortFresh(Watched& w) {
    for (QObject* object : w.fresh) {
        if (qobject_cast<QTimer*>(object))
            w.timers.insert(object);
        else if (qobject_cast<QAbstractAnimation*>(object))
            w.animations.insert(object);
        else if (qobject_cast<QNetworkReply*>(object))
            w.replies.insert(object);
        else if (qobject_cast<QThreadPool*>(object))
            w.pools.insert(object);
        else if (std::strcmp(object->metaObject()->className(), "QSingleShotTimer") == 0)
            w.singleShots.insert(object);
    }
    w.fresh.clear();
}

} // namespace

void watchObjects() {
    Watched& w = watched();
    if (w.on)
        return;
    w.uiThread = std::this_thread::get_id();
    if (qtHookData[kHookDataVersion] < 1 || qtHookData[kHookDataSize] <= quintptr(kRemoveQObject))
        return; // a Qt without the hooks: every wait keeps its whole time
    w.chainedAdd = reinterpret_cast<ObjectHook>(qtHookData[kAddQObject]);
    w.chainedRemove = reinterpret_cast<ObjectHook>(qtHookData[kRemoveQObject]);
    qtHookData[kAddQObject] = reinterpret_cast<quintptr>(&added);
    qtHookData[kRemoveQObject] = reinterpret_cast<quintptr>(&removed);
    w.on = true;
}

namespace {

// Names what keeps a wait going: its class, its parent's or target's, and its interval.
QString describe(const QObject* object, const QObject* owner, int interval = -1) {
    QString text = QString::fromLatin1(object->metaObject()->className());
    if (!object->objectName().isEmpty())
        text += QLatin1Char('"') + object->objectName() + QLatin1Char('"');
    if (owner)
        text += QStringLiteral(" of ") + QString::fromLatin1(owner->metaObject()->className());
    if (interval >= 0)
        text += QStringLiteral(" %1 ms").arg(interval);
    return text;
}

} // namespace

bool nothingDueWithin(qint64 withinMs, const QObject* ignore) {
    return dueWithin(withinMs, ignore) == Due::nothing;
}

const char* nameOf(Due due) {
    switch (due) {
    case Due::nothing: return "quiet";
    case Due::unwatched: return "unwatched";
    case Due::worker: return "worker";
    case Due::timer: return "timer";
    case Due::singleShot: return "single_shot";
    case Due::animation: return "animation";
    case Due::reply: return "reply";
    }
    return "?";
}

Coming whatComes(const QObject* ignore, bool nameTheBusy) {
    Coming coming;
    Watched& w = watched();
    if (!w.on) {
        coming.busy = true;
        return coming;
    }
    QThread* ui = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr;
    const auto mine = [ui](const QObject* object) { return object->thread() == ui; };
    if (QThreadPool::globalInstance()->activeThreadCount() > 0) {
        coming.busy = true;
        if (nameTheBusy)
            coming.busyWith = QStringLiteral("the global pool");
    }
    const std::lock_guard lock(w.mutex);
    sortFresh(w);
    for (QObject* object : w.replies)
        if (mine(object) && static_cast<QNetworkReply*>(object)->isRunning()) {
            coming.busy = true;
            if (nameTheBusy)
                coming.busyWith = QStringLiteral("reply ") + static_cast<QNetworkReply*>(object)->url().path();
        }
    for (QObject* object : w.pools)
        if (static_cast<QThreadPool*>(object)->activeThreadCount() > 0) {
            coming.busy = true;
            if (nameTheBusy)
                coming.busyWith = QStringLiteral("a pool of ") +
                                  QString::fromLatin1(object->parent() ? object->parent()->metaObject()->className() : "-");
        }
    for (QObject* object : w.timers) {
        auto* timer = static_cast<QTimer*>(object);
        if (object != ignore && mine(object) && timer->isActive())
            coming.timers.push_back({object, timer->timerId(), timer->remainingTime(), !timer->isSingleShot()});
    }
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        for (QObject* object : w.singleShots) {
            if (!mine(object))
                continue;
            for (const QAbstractEventDispatcher::TimerInfo& info : dispatcher->registeredTimers(object))
                coming.timers.push_back({object, info.timerId, dispatcher->remainingTime(info.timerId), false});
        }
    }
    // An animation that loops for ever (a spinner, a skeleton's shimmer) never brings its end: a
    // wait on it would last the wait's whole bound and show the same page.
    for (QObject* object : w.animations) {
        auto* animation = static_cast<QAbstractAnimation*>(object);
        if (mine(object) && animation->state() == QAbstractAnimation::Running && !animation->group() &&
            animation->loopCount() >= 0)
            coming.animations.push_back(animation);
    }
    return coming;
}

Due dueWithin(qint64 withinMs, const QObject* ignore, QString* what) {
    Watched& w = watched();
    if (!w.on)
        return Due::unwatched;
    QThread* ui = QCoreApplication::instance() ? QCoreApplication::instance()->thread() : nullptr;
    const auto mine = [ui](const QObject* object) { return object->thread() == ui; };
    // Before the lock: the first call makes the pool, a QObject, whose hook takes the lock.
    if (QThreadPool::globalInstance()->activeThreadCount() > 0)
        return Due::worker;
    // Nothing below makes a QObject.
    const std::lock_guard lock(w.mutex);
    sortFresh(w);
    for (QObject* object : w.timers) {
        auto* timer = static_cast<QTimer*>(object);
        if (object != ignore && mine(object) && timer->isActive() && timer->remainingTime() <= withinMs) {
            if (what)
                *what = describe(object, object->parent(), timer->interval());
            return Due::timer;
        }
    }
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        for (QObject* object : w.singleShots) {
            if (!mine(object))
                continue;
            for (const QAbstractEventDispatcher::TimerInfo& info : dispatcher->registeredTimers(object))
                if (dispatcher->remainingTime(info.timerId) <= withinMs) {
                    if (what)
                        *what = describe(object, object->parent(), info.interval);
                    return Due::singleShot;
                }
        }
    }
    for (QObject* object : w.animations) {
        auto* animation = static_cast<QAbstractAnimation*>(object);
        if (mine(object) && animation->state() == QAbstractAnimation::Running) {
            if (what)
                *what = describe(object, object->parent(), animation->duration());
            return Due::animation;
        }
    }
    for (QObject* object : w.replies)
        if (mine(object) && static_cast<QNetworkReply*>(object)->isRunning()) {
            if (what)
                *what = QStringLiteral("reply ") + static_cast<QNetworkReply*>(object)->url().path();
            return Due::reply;
        }
    for (QObject* object : w.pools)
        if (static_cast<QThreadPool*>(object)->activeThreadCount() > 0)
            return Due::worker;
    return Due::nothing;
}

} // namespace screens
