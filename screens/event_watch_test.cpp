// The shots wait for what the program still has coming instead of fixed times: a shot drawn while a
// timer, an animation, a request or a worker is still due would show a page half done.

#include "event_watch.h"
#include "shots.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThreadPool>
#include <QTimer>
#include <QVariantAnimation>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace screens {
namespace {

constexpr qint64 kWindowMs = 1000;

// What a case starts; `end` ends it the way the program's own would end (fired, finished, answered).
struct Started {
    std::function<void()> end;
    std::shared_ptr<void> keep;
};

// A server that takes the connection and answers only when told: the request stays on its way.
struct HeldServer {
    QTcpServer server;
    QTcpSocket* client = nullptr;
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply;
};

struct Case {
    const char* name;
    std::function<Started()> start;
};

const Case kCases[] = {
    {"a timer due within the window",
     [] {
         auto timer = std::make_shared<QTimer>();
         timer->setSingleShot(true);
         timer->start(200);
         return Started{[timer] { settleUntil([&] { return !timer->isActive(); }); }, timer};
     }},
    {"a timer's single shot due within the window",
     [] {
         auto fired = std::make_shared<bool>(false);
         QTimer::singleShot(200, qApp, [fired] { *fired = true; });
         return Started{[fired] { settleUntil([&] { return *fired; }); }, fired};
     }},
    {"a running animation",
     [] {
         auto animation = std::make_shared<QVariantAnimation>();
         animation->setStartValue(0.0);
         animation->setEndValue(1.0);
         animation->setDuration(300);
         animation->start();
         return Started{
             [animation] { settleUntil([&] { return animation->state() == QAbstractAnimation::Stopped; }); },
             animation};
     }},
    {"a request on its way",
     [] {
         auto held = std::make_shared<HeldServer>();
         held->server.listen(QHostAddress::LocalHost);
         QObject::connect(&held->server, &QTcpServer::newConnection,
                          [raw = held.get()] { raw->client = raw->server.nextPendingConnection(); });
         held->reply.reset(held->network.get(
             QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(held->server.serverPort())))));
         settleUntil([&] { return held->client != nullptr; });
         return Started{[held] {
                            held->client->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n");
                            settleUntil([&] { return held->reply->isFinished(); });
                        },
                        held};
     }},
    {"a worker of the pool",
     [] {
         auto release = std::make_shared<QSemaphore>();
         QThreadPool::globalInstance()->start([release] { release->acquire(); });
         settleUntil([] { return QThreadPool::globalInstance()->activeThreadCount() > 0; });
         return Started{[release] {
                            release->release();
                            QThreadPool::globalInstance()->waitForDone();
                        },
                        release};
     }},
};

TEST(EventWatch, SomethingDueKeepsTheWaitUntilItEnds) {
    settle(50); // what the application started for itself
    ASSERT_TRUE(nothingDueWithin(kWindowMs)) << "nothing was started yet";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Started started = c.start();
        EXPECT_FALSE(nothingDueWithin(kWindowMs));
        started.end();
        QApplication::processEvents();
        EXPECT_TRUE(nothingDueWithin(kWindowMs));
    }
}

TEST(EventWatch, ATimerDueAfterTheWindowOrTheCallersOwnIsNoReason) {
    QTimer later;
    later.setSingleShot(true);
    later.start(60000);
    EXPECT_TRUE(nothingDueWithin(kWindowMs));
    EXPECT_FALSE(nothingDueWithin(120000));

    QTimer own;
    own.start(10);
    EXPECT_TRUE(nothingDueWithin(kWindowMs, &own));
    EXPECT_FALSE(nothingDueWithin(kWindowMs));
}

TEST(EventWatch, SettleReturnsWithWhatWasDueDone) {
    bool fired = false;
    QTimer::singleShot(150, qApp, [&] { fired = true; });
    QVariantAnimation animation;
    animation.setStartValue(0.0);
    animation.setEndValue(1.0);
    animation.setDuration(250);
    animation.start();
    // A generous bound: settle ends early once both are done, never before.
    settle(10000);
    EXPECT_TRUE(fired);
    EXPECT_EQ(animation.state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(animation.currentValue().toDouble(), 1.0);
}

// A spinner or a shimmer loops for ever: what comes next is the timers' and requests' business, so
// a wait moves the clock past them instead of running out its bound in real time.
TEST(EventWatch, AnAnimationThatLoopsForEverIsNothingToWaitFor) {
    settle(50);
    for (const int loops : {1, 3, -1}) {
        SCOPED_TRACE(loops);
        QVariantAnimation animation;
        animation.setStartValue(0.0);
        animation.setEndValue(1.0);
        animation.setDuration(1000);
        animation.setLoopCount(loops);
        animation.start();
        const Coming coming = whatComes(nullptr);
        EXPECT_EQ(coming.animations.size(), loops < 0 ? 0u : 1u);
        animation.stop();
    }

    QVariantAnimation spinner;
    spinner.setStartValue(0.0);
    spinner.setEndValue(1.0);
    spinner.setDuration(1000);
    spinner.setLoopCount(-1);
    spinner.start();
    auto fired = std::make_shared<bool>(false);
    QTimer::singleShot(4000, qApp, [fired] { *fired = true; });
    EXPECT_TRUE(settleUntil([fired] { return *fired; }, 5000));
    EXPECT_EQ(spinner.state(), QAbstractAnimation::Running);
}


// The waits move the program's clock on to the next timer's tick instead of sleeping to it:
// whatever the clock passes happens, in its order, and nothing after the wait's end does.
struct ClockCase {
    const char* name;
    int waitMs;
    // Starts the program's side; the returned check says whether the state is the wait's end's.
    std::function<std::function<bool()>()> start;
};

// A chain of single shots, each started by the tick of the one before; the count of ticks.
std::function<bool()> chainOf(std::shared_ptr<int> ticks, int stepMs, int wanted) {
    auto next = std::make_shared<std::function<void()>>();
    *next = [ticks, stepMs, wanted, next] {
        if (++*ticks < wanted + 3)
            QTimer::singleShot(stepMs, qApp, *next);
    };
    QTimer::singleShot(stepMs, qApp, *next);
    return [ticks, wanted] { return *ticks == wanted; };
}

const ClockCase kClockCases[] = {
    {"a timer due within the wait ticks", 5000,
     [] {
         auto fired = std::make_shared<bool>(false);
         QTimer::singleShot(4000, qApp, [fired] { *fired = true; });
         return std::function<bool()>([fired] { return *fired; });
     }},
    {"a timer due after the wait's end does not", 5000,
     [] {
         auto timer = std::make_shared<QTimer>();
         timer->setSingleShot(true);
         timer->start(6000);
         return std::function<bool()>([timer] { return timer->isActive(); });
     }},
    {"a repeating timer keeps its period", 1000,
     [] {
         auto timer = std::make_shared<QTimer>();
         auto ticks = std::make_shared<int>(0);
         QObject::connect(timer.get(), &QTimer::timeout, [ticks] { ++*ticks; });
         timer->start(100);
         return std::function<bool()>([timer, ticks] { return *ticks >= 9 && *ticks <= 11; });
     }},
    {"a timer started by a tick counts from that tick", 1000,
     [] { return chainOf(std::make_shared<int>(0), 400, 2); }},
    {"a tick that deletes another timer due with it", 500,
     [] {
         // Whichever ticks first deletes the other.
         struct Pair {
             QPointer<QTimer> timers[2];
             int fired = 0;
             ~Pair() {
                 for (const QPointer<QTimer>& timer : timers)
                     delete timer.data();
             }
         };
         auto pair = std::make_shared<Pair>();
         for (int i = 0; i < 2; ++i) {
             pair->timers[i] = new QTimer;
             pair->timers[i]->setSingleShot(true);
         }
         for (int i = 0; i < 2; ++i) {
             Pair* raw = pair.get();
             QObject::connect(pair->timers[i].data(), &QTimer::timeout, [raw, other = 1 - i] {
                 ++raw->fired;
                 delete raw->timers[other].data();
             });
             pair->timers[i]->start(200);
         }
         return std::function<bool()>(
             [pair] { return pair->fired == 1 && (pair->timers[0].isNull() != pair->timers[1].isNull()); });
     }},
    {"an animation runs in real time: the wait's end finds it on its way", 300,
     [] {
         auto animation = std::make_shared<QVariantAnimation>();
         animation->setStartValue(0.0);
         animation->setEndValue(1.0);
         animation->setDuration(60000);
         animation->start();
         return std::function<bool()>([animation] {
             return animation->state() == QAbstractAnimation::Running && animation->currentTime() > 0 &&
                    animation->currentTime() < 60000;
         });
     }},
};

TEST(EventWatch, TheWaitsMoveTheProgramsClockToWhatComesNext) {
    for (const ClockCase& c : kClockCases) {
        SCOPED_TRACE(c.name);
        settle(50);
        const std::function<bool()> atTheEnd = c.start();
        settle(c.waitMs);
        EXPECT_TRUE(atTheEnd());
    }
}

TEST(EventWatch, AWaitForAConditionMovesTheClockWithinItsBound) {
    auto fired = std::make_shared<bool>(false);
    QTimer::singleShot(3000, qApp, [fired] { *fired = true; });
    EXPECT_TRUE(settleUntil([fired] { return *fired; }, 5000));

    QTimer later;
    later.setSingleShot(true);
    later.start(2000);
    EXPECT_FALSE(settleUntil([&later] { return !later.isActive(); }, 300));
    EXPECT_TRUE(later.isActive());
}

} // namespace
} // namespace screens

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    screens::watchObjects();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
