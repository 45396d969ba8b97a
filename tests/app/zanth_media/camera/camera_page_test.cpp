// The camera page over a fake camera and a fake motion sensor: what each failure of the camera
// posts and that the page then closes; the live picture, the shutter, retake and accept with a
// JPEG of the photos folder; a camera that stops sending frames; the icons' turns; Tab and names.
#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/platform/camera_capture.h"
#include "zanth_common/services/platform/orientation_source.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/utils/completer.h"
#include "zanth_media/camera/camera_page.h"
#include "zanth_media/camera/camera_state_local.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>

using namespace zanth;
using namespace std::chrono_literals;

namespace {

// A camera whose start, frames and pictures the test decides.
class FakeCamera final : public OpenedCamera {
public:
    // Handed back by initialize() once started completes; no value means that the camera started.
    std::optional<CameraError> startError;
    // Left incomplete, it holds the page in its loading view.
    Completer started;
    Completer pictureDone;
    bool sending = true; // false: the camera stopped sending frames, a picture never comes
    int pictures = 0;

    QCoro::Task<std::optional<CameraError>> initialize() override {
        auto waiting = started.wait();
        co_await waiting;
        co_return startError;
    }
    QImage frame() const override { return m_frame; }
    QCoro::Task<bool> takePicture(QString path) override {
        ++pictures;
        // Like the plug-in, the picture is written even when the camera was closed meanwhile.
        const QImage frame = m_frame;
        // The frame and this flag are copied before the wait, and path is taken by value. After
        // the wait the coroutine uses no field of the camera, so it can finish even when the page
        // has destroyed the camera meanwhile.
        const bool sends = sending;
        auto waiting = pictureDone.wait();
        co_await waiting;
        if (!sends || frame.isNull())
            co_return false;
        co_return frame.save(path, "JPG", kJpegQuality);
    }
    void push(const QImage& frame) {
        // Stored before the signal, so a slot that calls frame() gets the new picture and not the
        // one before.
        m_frame = frame;
        Q_EMIT frameChanged();
    }

private:
    QImage m_frame;
};

class FakeCapture final : public CameraCapture {
public:
    CameraList list{{{QStringLiteral("fake"), QStringLiteral("Камера")}}, std::nullopt};
    std::optional<CameraError> startError;
    bool startAtOnce = true;
    // Becomes null by itself when the camera is destroyed, which lets a test both reach the camera
    // and see that it is gone.
    QPointer<FakeCamera> opened;

    QCoro::Task<CameraList> availableCameras() override { co_return list; }
    // Everything is set before the camera is handed out, because the caller may start it at once.
    // Pictures complete without delay by default; a test that wants one to hang replaces
    // pictureDone before the shutter.
    std::unique_ptr<OpenedCamera> open(const CameraDescription&) override {
        auto camera = std::make_unique<FakeCamera>();
        camera->startError = startError;
        if (startAtOnce)
            camera->started.complete();
        camera->pictureDone.complete();
        // The watching pointer is taken while the camera is still owned here; returning it moves
        // the ownership to the caller.
        opened = camera.get();
        return camera;
    }
};

// One solid colour makes a single pixel enough to tell which frame is shown. The default size is
// landscape, 320 by 180.
QImage filled(QColor colour, QSize size = {320, 180}) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class CameraPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        subscription = EventBus::instance().subscribe<AppException>(&context, [this](const AppException& e) {
            // A failure without a message is recorded as an empty string, so it still differs from
            // nothing posted.
            posted << e.message.value_or(QString());
            EXPECT_FALSE(e.show) << "the page shows its failures nowhere";
        });
    }

    // Both ways to close, the state's link and the page's own callback, raise the same counter, so
    // a count of 1 shows that just one of them ran. The results list keeps what the opener is
    // told: a path for an accepted photo, no value for a cancel. A page from an earlier call is
    // destroyed when the new one takes its place.
    CameraPage* open() {
        CameraStateLocal::Links links;
        links.capture = &capture;
        links.orientation = &sensor;
        links.close = [this] { ++closed; };
        links.folder = folder.filePath(QStringLiteral("attachments"));
        auto* page = new CameraPage(
            kit, new CameraStateLocal(std::move(links)), [this](std::optional<QString> photo) { results << photo; },
            [this] { ++closed; });
        page->resize(480, 720);
        page->show();
        shown.reset(page);
        return page;
    }

    void run(int turns = 8) { testsupport::settle(turns); }
    // A folder that does not exist yet gives an empty list, the same as one without files.
    QStringList photos() const {
        return QDir(folder.filePath(QStringLiteral("attachments"))).entryList(QDir::Files);
    }

    KitContext kit;
    FakeCapture capture;
    OrientationSource sensor;
    QTemporaryDir folder;
    QObject context;
    Subscription subscription;
    QStringList posted;
    int closed = 0;
    QList<std::optional<QString>> results;
    // Declared last and so destroyed first, while the kit, the camera source and the sensor that
    // the page was given still exist.
    std::unique_ptr<CameraPage> shown;
};

TEST_F(CameraPageTest, ACameraThatCannotStartPostsWhyAndClosesThePage) {
    struct Case {
        const char* name;
        CameraList list;
        std::optional<CameraError> startError;
        QString posted; // empty: nothing posted
    };
    const CameraList one{{{QStringLiteral("fake"), QStringLiteral("Камера")}}, std::nullopt};
    // An error from the list is posted with its own text, or not at all when it has none. Errors
    // from the start are replaced by fixed texts, so "denied" and "busy" must not show up.
    const Case cases[] = {
        {"no camera", CameraList{}, std::nullopt, QStringLiteral("Нет доступных камер")},
        {"the list failed", CameraList{{}, CameraError{CameraError::kCameraError, QStringLiteral("Сбой списка")}},
         std::nullopt, QStringLiteral("Сбой списка")},
        {"the list failed without a text", CameraList{{}, CameraError{CameraError::kCameraError, QString()}},
         std::nullopt, QString()},
        {"access refused", one, CameraError{CameraError::kAccessDenied, QStringLiteral("denied")},
         QStringLiteral("Не удалось получить доступ к камере")},
        {"another camera error", one, CameraError{CameraError::kCameraError, QStringLiteral("busy")},
         QStringLiteral("Не удалось получить фото")},
    };
    // One fixture serves all the cases, so each round clears the records and ends by destroying
    // its page and letting the loop run before the next one opens.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        posted.clear();
        closed = 0;
        results.clear();
        capture.list = c.list;
        capture.startError = c.startError;
        CameraPage* page = open();
        run();
        EXPECT_EQ(closed, 1) << "the page closes";
        EXPECT_EQ(posted, c.posted.isEmpty() ? QStringList() : QStringList{c.posted});
        EXPECT_TRUE(results.isEmpty()) << "the opener's wait ends with the page, not through the routine";
        EXPECT_EQ(page->shows(), CameraPage::Shows::loading);
        shown.reset();
        run();
    }
}

TEST_F(CameraPageTest, CancelWhileTheCameraStartsClosesWithNothing) {
    // The start never completes in this test, so the page stays in its loading view throughout.
    capture.startAtOnce = false;
    CameraPage* page = open();
    run();
    EXPECT_EQ(page->shows(), CameraPage::Shows::loading);
    ASSERT_TRUE(page->cancelButton()->isVisible()) << "the buttons stand over the spinner too";
    testsupport::tap(page->cancelButton());
    EXPECT_EQ(closed, 1);
    // Cancelling reports one result without a photo, whereas a failed start reports no result at
    // all.
    EXPECT_EQ(results, (QList<std::optional<QString>>{std::nullopt}));
    testsupport::tap(page->cancelButton());
    EXPECT_EQ(closed, 1) << "closed once";
}

TEST_F(CameraPageTest, TheShutterShowsThePhotoThatCancelThrowsAwayAndAcceptHandsOver) {
    CameraPage* page = open();
    run();
    ASSERT_EQ(page->shows(), CameraPage::Shows::preview);
    ASSERT_TRUE(capture.opened);
    EXPECT_FALSE(page->acceptButton()->isVisible());
    // The live picture follows the camera's frames.
    capture.opened->push(filled(Qt::red));
    EXPECT_EQ(page->previewFrame().pixelColor(0, 0), QColor(Qt::red));
    capture.opened->push(filled(Qt::blue));
    EXPECT_EQ(page->previewFrame().pixelColor(0, 0), QColor(Qt::blue));
    // Scaled to the page's width of 480, the 320 by 180 frame is 270 high. A picture centred in
    // the height of 720 would begin at 225, so a blue pixel at height 10 shows that it is drawn
    // from the top.
    EXPECT_EQ(page->grab().toImage().pixelColor(240, 10), QColor(Qt::blue)) << "drawn at the top, full width";

    testsupport::tap(page->cameraButton());
    run();
    ASSERT_EQ(page->shows(), CameraPage::Shows::picture);
    EXPECT_TRUE(page->acceptButton()->isVisible());
    ASSERT_EQ(photos().size(), 1);
    // Kept as a copy of the path, since the retake below drops the photo and the next name is
    // compared with this one.
    const QString first = *page->store().image();

    // Cancel with a photo is a retake: back to the live picture, and the photo is gone.
    testsupport::tap(page->cancelButton());
    run();
    EXPECT_EQ(page->shows(), CameraPage::Shows::preview);
    EXPECT_FALSE(page->acceptButton()->isVisible());
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(photos().isEmpty());

    capture.opened->push(filled(Qt::green));
    testsupport::tap(page->cameraButton());
    run();
    ASSERT_EQ(page->shows(), CameraPage::Shows::picture);
    const QString second = *page->store().image();
    EXPECT_NE(second, first) << "each photo has a name of its own";
    testsupport::tap(page->acceptButton());
    EXPECT_EQ(closed, 1);
    ASSERT_EQ(results, (QList<std::optional<QString>>{second}));
    QImageReader reader(second);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    // The x is only a placeholder file name: absolutePath() drops it, and both sides are then
    // folders written in the same form.
    EXPECT_EQ(QFileInfo(second).absolutePath(), QFileInfo(folder.filePath("attachments/x")).absolutePath());
    // JPEG is lossy, so the green channel is checked against a bound and not for exactly 255.
    EXPECT_EQ(QColor(reader.read().pixel(10, 10)).green() > 200, true);

    // The accepted photo is the opener's: the page going leaves it on disk.
    shown.reset();
    run();
    EXPECT_TRUE(QFileInfo::exists(second));
}

TEST_F(CameraPageTest, ACameraThatStoppedSendingFramesGivesNoPhotoAndTheFolderStaysEmpty) {
    CameraPage* page = open();
    run();
    ASSERT_TRUE(capture.opened);
    capture.opened->push(filled(Qt::red));
    // The preview keeps its last frame, but takePicture() now returns false. Unlike a failed
    // start, this posts the failure and leaves the page open.
    capture.opened->sending = false;
    testsupport::tap(page->cameraButton());
    run();
    EXPECT_EQ(posted, QStringList{"Не удалось получить фото"});
    EXPECT_EQ(page->shows(), CameraPage::Shows::preview) << "the page stays open";
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(photos().isEmpty());
    EXPECT_EQ(page->previewFrame().pixelColor(0, 0), QColor(Qt::red)) << "the last frame stays";

    // Frames again: the next shutter works.
    capture.opened->sending = true;
    testsupport::tap(page->cameraButton());
    run();
    EXPECT_EQ(page->shows(), CameraPage::Shows::picture);
}

TEST_F(CameraPageTest, APageClosedWhileThePhotoIsTakenLeavesNoFile) {
    CameraPage* page = open();
    run();
    ASSERT_TRUE(capture.opened);
    capture.opened->push(filled(Qt::red));
    // The fixture's camera comes with pictureDone already complete, so it is replaced before the
    // tap to hold the picture. The test keeps its own handle because the camera, which has the
    // other, is gone when the wait ends.
    Completer written;
    capture.opened->pictureDone = written;
    QPointer<FakeCamera> camera = capture.opened;
    testsupport::tap(page->cameraButton());
    run();
    shown.reset();
    run();
    EXPECT_FALSE(camera) << "the camera goes with the page";
    // Only now does the fake save its JPEG, after the page was destroyed, so the folder ends empty
    // only if that late file is removed as well.
    written.complete();
    run();
    EXPECT_TRUE(photos().isEmpty()) << photos().join(',').toStdString();
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(CameraPageTest, TheIconsTurnAgainstTheDeviceOverTheLastQuarter) {
    // The animations move only when the test advances this clock, so the values halfway through a
    // turn do not depend on the machine's speed.
    testsupport::ManualAnimationDriver clock;
    CameraPage* page = open();
    run();
    CameraIconRotationState& icons = page->store().iconRotationState();
    GlyphIcon* glyph = page->cameraButton()->icon();
    EXPECT_DOUBLE_EQ(icons.animation(), 0);

    // |x| = 5 is not yet a turn.
    emit sensor.reading(5, 0);
    emit sensor.reading(-5, 1);
    EXPECT_EQ(page->store().angle(), 0);
    EXPECT_EQ(icons.controllerRotation().state(), QAbstractAnimation::Stopped);

    // 0 → 270: a quarter clockwise, animated.
    emit sensor.reading(9.8, 0.5);
    EXPECT_EQ(page->store().angle(), 270);
    // The glyph must be between its ends after 150 ms and at rest by 350 ms. Its end follows from
    // the angle: 1 - 270/360 = 0.25 of a turn.
    clock.advanceBy(150ms);
    EXPECT_GT(glyph->turns(), 0.05);
    EXPECT_LT(glyph->turns(), 0.2);
    clock.advanceBy(200ms);
    EXPECT_DOUBLE_EQ(glyph->turns(), 0.25);

    // 270 → 0 and 0 → 180: half a turn counter-clockwise of which only the last quarter moves.
    emit sensor.reading(0, 9.8);
    clock.advanceBy(350ms);
    EXPECT_DOUBLE_EQ(glyph->turns(), 0);
    emit sensor.reading(0.5, -9.8);
    EXPECT_EQ(page->store().angle(), 180);
    // The state's turns() holds the target at once, while the glyph gets there only as the clock
    // advances.
    EXPECT_DOUBLE_EQ(icons.turns(), 0.5);
    clock.advanceBy(16ms);
    // The glyph jumps to 0.75 and runs down to 0.5, so just after the start it is still above 0.7.
    EXPECT_GT(glyph->turns(), 0.7) << "it starts a quarter away from its end";
    clock.advanceBy(350ms);
    EXPECT_DOUBLE_EQ(glyph->turns(), 0.5);
    // The three buttons share one rotation, so the other two must have ended at the same turn as
    // the shutter.
    for (CameraPageButton* button : {page->cancelButton(), page->acceptButton()})
        EXPECT_DOUBLE_EQ(button->icon()->turns(), 0.5);
}

TEST_F(CameraPageTest, APhotoTakenOnATurnedDeviceIsTurnedUpright) {
    CameraPage* page = open();
    run();
    ASSERT_TRUE(capture.opened);
    capture.opened->push(filled(Qt::red, {320, 180}));
    // Gravity on the negative x side gives 90, the opposite of the 270 that a positive reading
    // gives.
    emit sensor.reading(-9.8, 0);
    ASSERT_EQ(page->store().angle(), 90);
    testsupport::tap(page->cameraButton());
    run();
    ASSERT_EQ(page->shows(), CameraPage::Shows::picture);
    // The reader reports the stored size without applying any orientation mark, so the pixels
    // themselves must be turned: 320 by 180 becomes 180 by 320.
    EXPECT_EQ(QImageReader(*page->store().image()).size(), QSize(180, 320));
}

TEST_F(CameraPageTest, TabReachesTheButtonsInTheirOrderWithTheirNames) {
    CameraPage* page = open();
    run();
    ASSERT_TRUE(capture.opened);
    capture.opened->push(filled(Qt::red));
    // The focus chain is a ring, so the walk starts at the page and stops on coming back to it.
    // Hidden, disabled and non-Tab widgets are passed over, which is why the accept button is
    // listed only once there is a photo.
    auto reached = [page] {
        QStringList names;
        QWidget* widget = page;
        do {
            widget = widget->nextInFocusChain();
            if (widget != page && widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus))
                names << widget->accessibleName();
        } while (widget != page);
        return names;
    };
    EXPECT_EQ(reached(), (QStringList{"Закрыть камеру", "Сделать снимок"}));
    testsupport::tap(page->cameraButton());
    run();
    EXPECT_EQ(reached(), (QStringList{"Переснять", "Сделать снимок", "Использовать снимок"}));
    // Enter on the focused accept hands the photo over.
    page->acceptButton()->surface()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page->acceptButton()->surface(), Qt::Key_Return);
    EXPECT_EQ(results.size(), 1);
}

} // namespace
