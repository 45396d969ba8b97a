// The camera plug-in on a machine without a camera: nothing to list unless the test pattern is
// asked for; then one camera whose ball moves, whose picture is a JPEG of a frame, and which
// refuses a second picture while one is being taken.
#include "plugins/camera/camera_plugin.h"
#include "plugins/camera/camera_service.h"

#include <gtest/gtest.h>

#include <QCameraDevice>
#include <QImageReader>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

using namespace plugins;

// Drives the camera service through its test pattern, from listing and opening to frames and
// pictures. Sessions report through callbacks, so the tests set these before starting and then run
// the event loop until a flag changes or this limit passes. Pictures go into a temporary folder
// made anew for each test, which lets a missing file prove that nothing was written.
constexpr int kLimitMs = 15000;

class CameraPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running as well. With a real camera listed, the
        // expected device counts would not hold.
        if (!QMediaDevices::videoInputs().isEmpty())
            GTEST_SKIP() << "this machine has a camera: the fallback is not used";
        service = createCameraService();
        ASSERT_TRUE(folder.isValid());
    }

    std::unique_ptr<CameraService> service;
    QTemporaryDir folder;
};

TEST_F(CameraPluginTest, WithoutTheFallbackThereIsNoCamera) {
    EXPECT_TRUE(service->devices().isEmpty());
    QString error;
    // The fallback is off in a new service, so even the right id yields no session and must fill
    // in the error text.
    EXPECT_EQ(service->open(QString::fromLatin1(CameraService::testPatternId), &error), nullptr)
        << "the test pattern opens only when asked for";
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(service->open(QStringLiteral("/dev/video9"), &error), nullptr);
}

TEST_F(CameraPluginTest, TheTestPatternMovesAndItsPictureIsAJpegOfAFrame) {
    service->setTestPatternFallback(true);
    const QList<CameraDevice> devices = service->devices();
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices.first().id, QString::fromLatin1(CameraService::testPatternId));

    QString error;
    std::unique_ptr<CameraSession> session = service->open(devices.first().id, &error);
    ASSERT_NE(session, nullptr) << error.toStdString();
    bool ready = false;
    std::optional<QString> failed;
    QList<QImage> frames;
    session->onReady = [&] { ready = true; };
    session->onError = [&](CameraFailure, const QString& text) { failed = text; };
    session->onFrame = [&](const QImage& frame) {
        // The cap bounds memory, since frames of 1280x720 keep arriving during the later waits.
        if (frames.size() < 40)
            frames << frame;
    };
    session->start();
    EXPECT_FALSE(ready) << "nothing is called inside start()";
    // Waiting for either outcome lets a failure end the wait early and show its own text instead
    // of a timeout.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready || failed; }, kLimitMs));
    ASSERT_FALSE(failed) << failed->toStdString();
    EXPECT_EQ(session->resolution(), QSize(1280, 720));
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.size() >= 10; }, kLimitMs));
    // The images are compared by content; with ten or more collected, the two lie at least nine
    // frames apart.
    EXPECT_NE(frames.first(), frames.last()) << "the ball moves";

    // The picture is the next frame; a second one at the same time is refused, and no file of it.
    const QString path = folder.filePath(QStringLiteral("photo.jpg"));
    const QString second = folder.filePath(QStringLiteral("second.jpg"));
    std::optional<bool> taken;
    std::optional<QString> refused;
    session->capture(path, 90, [&](bool ok, const QString& why) {
        taken = ok;
        if (!ok)
            ADD_FAILURE() << why.toStdString();
    });
    // Requested without returning to the event loop, so the first picture is still pending. The
    // final wait needs both answers, as their order is not fixed here.
    session->capture(second, 90, [&](bool ok, const QString& why) {
        EXPECT_FALSE(ok);
        refused = why;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return taken && refused; }, kLimitMs));
    EXPECT_TRUE(*taken);
    EXPECT_FALSE(QFile::exists(second));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.size(), QSize(1280, 720));

    // Closed while a picture is awaited: no callback reaches what is gone, no file is written.
    const QString late = folder.filePath(QStringLiteral("late.jpg"));
    bool called = false;
    session->capture(late, 90, [&](bool, const QString&) { called = true; });
    // Destroying the session right after the request leaves no turn of the event loop in which the
    // picture could finish.
    session.reset();
    // This wait runs the event loop, so a callback still queued would get its chance to set the
    // flag.
    QTest::qWait(300);
    EXPECT_FALSE(called);
    EXPECT_FALSE(QFile::exists(late));
}

TEST_F(CameraPluginTest, APictureThatCannotBeWrittenLeavesNoFile) {
    service->setTestPatternFallback(true);
    QString error;
    auto session = service->open(QString::fromLatin1(CameraService::testPatternId), &error);
    ASSERT_NE(session, nullptr);
    bool ready = false;
    session->onReady = [&] { ready = true; };
    session->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready; }, kLimitMs));
    // The subfolder "missing" is never created, so the path cannot be opened for writing, although
    // the session itself works.
    const QString path = folder.filePath(QStringLiteral("missing/photo.jpg"));
    std::optional<QString> why;
    // The failure must arrive through the callback, with a reason. The wait below ends on any
    // answer, so a wrongly reported success shows up as a failed expectation and not as a timeout.
    session->capture(path, 90, [&](bool ok, const QString& text) {
        EXPECT_FALSE(ok);
        why = text;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return why.has_value(); }, kLimitMs));
    EXPECT_FALSE(why->isEmpty());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
