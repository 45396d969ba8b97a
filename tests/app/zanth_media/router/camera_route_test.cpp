// goToCameraPage through the program's router and view: the photo accepted on the camera page
// ends the wait with its path; a cancel at once, or a computer without a camera, with nothing.
#include "app/zanth_common/router/router_fixture.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/services/files/download_attachment.h"
#include "zanth_common/services/platform/camera_capture.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_media/camera/camera_page.h"
#include "zanth_media/module/media_routes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

using namespace zanth;

namespace {

// One camera whose frame is a grey picture, ready at once.
class GreyCamera final : public OpenedCamera {
public:
    // Announces the frame before it finishes, so a picture is there by the time the page learns
    // that the camera opened. nullopt means no error.
    QCoro::Task<std::optional<CameraError>> initialize() override {
        Q_EMIT frameChanged();
        co_return std::nullopt;
    }
    QImage frame() const override {
        QImage grey(64, 48, QImage::Format_RGB32);
        grey.fill(Qt::gray);
        return grey;
    }
    // Writes the same grey frame to the path the page chose, always as JPEG whatever the
    // extension, and answers whether the save worked.
    QCoro::Task<bool> takePicture(QString path) override { co_return frame().save(path, "JPG", kJpegQuality); }
};

class GreyCapture final : public CameraCapture {
public:
    QCoro::Task<CameraList> availableCameras() override {
        co_return CameraList{{{QStringLiteral("grey"), QStringLiteral("Серая")}}, std::nullopt};
    }
    // Takes no notice of which camera is asked for and gives the caller a new one each time.
    std::unique_ptr<OpenedCamera> open(const CameraDescription&) override { return std::make_unique<GreyCamera>(); }
};

class CameraRoute : public ::testing::Test {
protected:
    void SetUp() override {
        // The registry is shared by the whole process, so entries left by another test are dropped
        // first.
        registry.reset();
        // The rig owns the router and the kit; the empty deleters let the registry hold them
        // without destroying them.
        registry.registerSingleton<ZanthRouter>(std::shared_ptr<ZanthRouter>(rig.router.get(), [](ZanthRouter*) {}));
        registry.registerSingleton<KitContext>(std::shared_ptr<KitContext>(&rig.kit, [](KitContext*) {}));
        // Comes before the start, so the camera route is in place for the first navigation. The
        // tests register their CameraCapture only after this, so it has to be looked up when the
        // page opens.
        installMediaRoutes(rig.router->routes(), registry);
        rig.router->start(QStringLiteral("/messenger"));
        rig.view->show();
    }
    // Drops the lent pointers while the rig they point into still exists.
    void TearDown() override { registry.reset(); }

    // Opens the camera; the result lands in `photo` once the wait ends.
    void openCamera() {
        // Runs detached, so the test can go on to tap the page while the coroutine waits for the
        // result.
        spawn(
            nullptr,
            [this]() -> QCoro::Task<void> {
                auto opening = goToCameraPage(*rig.router);
                photo = co_await std::move(opening);
                ended = true;
            },
            "test: camera");
    }
    // Null until the view has built the page and again once it is gone, so a wait for it has to
    // check the pointer first.
    CameraPage* page() { return rig.view->findChild<CameraPage*>(); }

    router_testing::RouterRig rig;
    ServiceRegistry& registry = ServiceRegistry::instance();
    std::optional<QString> photo;
    // Needed beside `photo`, which is nullopt both before the wait ends and after it ends with
    // nothing.
    bool ended = false;
};

TEST_F(CameraRoute, WithoutACameraThePageClosesItselfAndTheWaitEndsWithNothing) {
    registry.registerSingleton<CameraCapture>(std::make_shared<NoCameraCapture>());
    openCamera();
    ASSERT_TRUE(QTest::qWaitFor([this] { return ended; }, 5000));
    EXPECT_EQ(photo, std::nullopt);
    EXPECT_EQ(rig.location(), QStringLiteral("/messenger"));
}

TEST_F(CameraRoute, CancelAtOnceEndsTheWaitWithNothing) {
    registry.registerSingleton<CameraCapture>(std::make_shared<GreyCapture>());
    openCamera();
    ASSERT_TRUE(QTest::qWaitFor([this] { return page() != nullptr; }, 5000));
    EXPECT_EQ(rig.location(), QStringLiteral("/home/camera"));
    // Tapped as soon as the page exists, without waiting for the preview.
    testsupport::tap(page()->cancelButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return ended; }, 5000));
    EXPECT_EQ(photo, std::nullopt);
    EXPECT_EQ(rig.location(), QStringLiteral("/messenger"));
}

TEST_F(CameraRoute, TheAcceptedPhotoEndsTheWait) {
    registry.registerSingleton<CameraCapture>(std::make_shared<GreyCapture>());
    openCamera();
    ASSERT_TRUE(QTest::qWaitFor([this] { return page() && page()->shows() == CameraPage::Shows::preview; }, 5000));
    testsupport::tap(page()->cameraButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return page()->shows() == CameraPage::Shows::picture; }, 5000));
    testsupport::tap(page()->acceptButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return ended; }, 5000));
    ASSERT_TRUE(photo.has_value());
    // The file name "x" is only there to be stripped: absolutePath() gives the folder a file is
    // in, so without it the parent of the attachments folder would be compared.
    EXPECT_EQ(QFileInfo(*photo).absolutePath(), QFileInfo(attachmentsFolder() + "/x").absolutePath());
    EXPECT_TRUE(QFileInfo::exists(*photo));
    // The photo lies in the program's attachments folder, not in a temporary one, so the test
    // removes it itself.
    QFile::remove(*photo);
}

} // namespace
