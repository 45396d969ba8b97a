/*
 * Checks that channel messages are delivered from the event loop and get an answer even when
 * nobody handles them, and that the engine keeps its registrars in order and releases their
 * plugins in reverse. The messenger tests send first and then spin waitUntil(), since no reply
 * arrives until events are processed. Callbacks write into locals of the test, which are read
 * after the wait.
 */
#include "engine/engine.h"
#include "engine/method_channel.h"
#include "engine/plugin_registrar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Runs the event loop until the condition holds or a generous limit passes.
bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so a condition met by the last round of events counts even when the time is
    // up.
    return done();
}

} // namespace

TEST(BinaryMessenger, DeliversLaterAndCopiesTheMessage) {
    BinaryMessenger messenger;
    QByteArray received;
    messenger.setMessageHandler("echo", [&](const QByteArray& message, BinaryReply reply) {
        received = message;
        reply(message + "!");
    });
    QByteArray message("hello");
    QByteArray answer;
    bool answered = false;
    messenger.send("echo", message, [&](const QByteArray& r) {
        answer = r;
        answered = true;
    });
    // Makes the sender's text "jello" before delivery; the handler must still see "hello".
    message[0] = 'j'; // the sender's buffer is its own
    // No events have been processed since send(), so anything received by now came from a direct
    // call.
    EXPECT_TRUE(received.isEmpty()) << "delivered inside the sender's call";
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_EQ(received, "hello");
    EXPECT_EQ(answer, "hello!");
    EXPECT_NE(received.constData(), message.constData());
}

TEST(BinaryMessenger, UnknownChannelAndUndecodableCallAnswerNotImplemented) {
    BinaryMessenger messenger;
    MethodChannel channel(&messenger, "c");
    bool handlerRan = false;
    channel.setMethodCallHandler([&](const MethodCall&, std::unique_ptr<MethodResult> result) {
        handlerRan = true;
        result->success(1);
    });

    // An optional tells "no reply yet" from the empty reply expected here.
    std::optional<QByteArray> garbageReply;
    messenger.send("c", QByteArray("\x63\x63", 2), [&](const QByteArray& r) { garbageReply = r; });
    std::optional<MethodReply> unknown;
    // The channel is a temporary, gone before the reply comes, so the callback must not depend on
    // it.
    MethodChannel(&messenger, "nobody").invokeMethod("x", {}, [&](const MethodReply& r) { unknown = r; });
    // A handler that drops its result still answers.
    MethodChannel dropper(&messenger, "dropper");
    // The unnamed result is destroyed unanswered when the handler returns, and the caller must
    // then get NotImplemented instead of waiting forever.
    dropper.setMethodCallHandler([](const MethodCall&, std::unique_ptr<MethodResult>) {});
    std::optional<MethodReply> dropped;
    dropper.invokeMethod("x", {}, [&](const MethodReply& r) { dropped = r; });

    ASSERT_TRUE(waitUntil([&] { return garbageReply && unknown && dropped; }));
    EXPECT_FALSE(handlerRan);
    EXPECT_TRUE(garbageReply->isEmpty());
    EXPECT_EQ(unknown->kind, MethodReply::Kind::NotImplemented);
    EXPECT_EQ(dropped->kind, MethodReply::Kind::NotImplemented);
}

namespace {

// Logs its name on destruction, which makes the release order visible. The log is held by
// reference and must outlive the plugin.
struct Probe final : Plugin {
    Probe(std::vector<QString>& log, QString name) : log(log), name(std::move(name)) {}
    ~Probe() override { log.push_back(name); }
    std::vector<QString>& log;
    QString name;
};

struct Service {
    static constexpr const char* serviceName = "probe_service";
    int value = 42;
};

} // namespace

TEST(Engine, RegistrarsKeepOrderOwnPluginsAndReleaseThemLastFirst) {
    // Declared outside the inner block because the probes write to the log while the engine goes
    // away.
    std::vector<QString> destroyed;
    Service service;
    {
        Engine engine;
        PluginRegistrar* first = engine.registrarForPlugin("First");
        PluginRegistrar* second = engine.registrarForPlugin("Second");
        // Asking again for a known name returns the same registrar and adds no second entry to
        // pluginNames().
        EXPECT_EQ(engine.registrarForPlugin("First"), first);
        EXPECT_EQ(PluginRegistrar::fromHandle(second->handle()), second);
        engine.registrarForPlugin("Third");
        EXPECT_EQ(engine.pluginNames(), QStringList({"First", "Second", "Third"}));

        first->addPlugin(std::make_unique<Probe>(destroyed, "first"));
        second->addPlugin(std::make_unique<Probe>(destroyed, "second"));
        second->publishService(&service);
        ASSERT_EQ(engine.service<Service>(), &service);
        // The registrars own the probes now; a probe released too early would have logged its
        // name.
        EXPECT_TRUE(destroyed.empty());

        // After shutdown the published service is no longer found and a new registrar is refused
        // with null.
        engine.shutdown();
        EXPECT_EQ(engine.service<Service>(), nullptr);
        EXPECT_EQ(engine.registrarForPlugin("Late"), nullptr);
    }
    // Compared after the engine is gone, so each probe must be released exactly once; "Third" has
    // no plugin and leaves no trace.
    EXPECT_EQ(destroyed, (std::vector<QString>{"second", "first"}));
}
