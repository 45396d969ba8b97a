// The picking routines: the limit of ten photos, the permission pattern (the alert before asking,
// the refusal after it), the gallery and the camera, the crop, and the photo dialog's height.

#include "app/zanth_media/media_test_files.h"
#include "common/qt_printers.h"
#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_media/pickers/zanth_image_picker_dialog.h"
#include "zanth_media/pickers/zanth_media_dialogs.h"
#include "zanth_media/platform/image_cropper.h"
#include "zanth_media/ui/image_crop_dialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace zanth;
using namespace testsupport;

namespace {

// Runs the picking coroutines against a window with real modals, while the file dialog, the
// permissions, the cropper and the camera answer from scripted fields. A test sets those fields,
// starts a routine with track() and calls run(), which moves the animations on and lets waiting
// coroutines resume; then it reads the alert on screen, presses a button by its label and looks at
// the tracked result. The scripted parts also record what they were asked, which shows when a step
// was not reached. The last tests turn to the real cropper, the crop arithmetic alone and the
// height of the photo dialog.
class ScriptedCropper final : public ImageCropper {
public:
    // Stays nullopt, which stands for a cancelled crop, until a test sets a path.
    std::optional<QString> answer;
    QStringList asked;
    QCoro::Task<std::optional<QString>> crop(QString source) override {
        asked << source;
        // Hands out a copy, so the answer stays set for a later crop and the test can still
        // compare with it.
        co_return std::optional<QString>(answer);
    }
};

// Having MediaWindow as a base builds the kit, the window and the modals before the scripted parts
// below, and destroys them after those.
class MediaDialogs : public ::testing::Test, public MediaWindow {
protected:
    MediaDialogs() : MediaWindow({800, 700}) {}

    // Gives the routines pointers into the fixture, not copies, so a script changed between two
    // calls is seen by the next one. The fixture has to outlive every routine started with it.
    MediaDialogsContext context() {
        MediaDialogsContext c;
        c.kit = &kit;
        c.modals = modals.get();
        c.picker = &picker;
        c.permissions = &permissions;
        c.cropper = &cropper;
        c.appName = QStringLiteral("Люмо");
        // The counter tells a camera that was never opened from one that gave no photo, as both
        // end in nullopt.
        c.takePhoto = [this]() -> QCoro::Task<std::optional<QString>> {
            ++cameraOpened;
            co_return std::optional<QString>(cameraPhoto);
        };
        c.reportFailure = [this](const QString& why) { reported << why; };
        return c;
    }

    bool showing(const QString& text) { return !textsShowing(&window, text).isEmpty(); }
    // The dialog's main button, or "Отмена".
    void press(const char* label) {
        QWidget* button = labelled(&window, QString::fromLatin1(label));
        // A missing button ends only this helper, not the test that called it, so the checks after
        // a press still run.
        ASSERT_TRUE(button) << label;
        tap(button);
        // Lets the dialog slide away and the coroutine waiting on it resume, so a test can read
        // the tracked result straight after press().
        run();
    }
    // The names start at p0.png on each call, so a second call writes over the files of the first
    // and returns the same paths.
    QStringList pictures(int count) {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << files.picture(QStringLiteral("p%1.png").arg(i));
        return paths;
    }

    MediaFiles files;
    ScriptedFilePicker picker;
    ScriptedPermissions permissions;
    ScriptedCropper cropper;
    std::optional<QString> cameraPhoto;
    int cameraOpened = 0;
    QStringList reported;
};

} // namespace

TEST_F(MediaDialogs, MoreThanTenImagesAreCutToTheFirstTenAfterOneNotice) {
    // Twelve is over the limit; ten is exactly the limit and has to pass without a notice.
    for (int count : {12, 10}) {
        const QStringList chosen = pictures(count);
        picker.answers = {chosen};
        auto picked = track(ZanthMediaDialogs::showAttachImgFilePicker(context()));
        run();
        if (count > 10) {
            ASSERT_TRUE(showing("Превышен лимит при выборе фото"));
            EXPECT_TRUE(showing("В одном сообщении нельзя отправить более 10 файлов."));
            EXPECT_FALSE(picked->done) << "the result waits for the notice";
            press("@idModalBtn");
            EXPECT_FALSE(showing("Превышен лимит при выборе фото")) << "shown once";
        } else {
            EXPECT_FALSE(showing("Превышен лимит при выборе фото"));
        }
        ASSERT_TRUE(picked->done) << count;
        // mid(0, 10) is the first ten of twelve and the whole list of ten, so one check serves
        // both turns.
        EXPECT_EQ(*picked->value, chosen.mid(0, 10)) << count;
    }
    EXPECT_EQ(picker.requests.last().title, "Выберите файлы для прикрепления");
    EXPECT_EQ(picker.requests.last().extensions, (QStringList{"jpg", "png", "jpeg"}));
}

TEST_F(MediaDialogs, DecliningTheCameraAlertAsksNothingAndGivesNothing) {
    // ScriptedPermissions answers "granted" for whatever is not set, so the alert comes up only
    // because of this line.
    permissions.statuses[MediaPermission::camera] = PermissionStatus::denied;
    // The second argument allows several pictures; the third chooses the camera over the gallery.
    auto picked = track(ZanthMediaDialogs::goToPhotosSelectionPage(context(), true, true));
    run();
    ASSERT_TRUE(showing("Доступ к камере"));
    EXPECT_TRUE(showing("Приложению Люмо необходим доступ к камере, чтобы вы могли делать и отправлять снимки"));
    press("@idCancelBtn");
    ASSERT_TRUE(picked->done);
    EXPECT_TRUE(picked->value->isEmpty());
    // "No" to the program's own alert ends the routine before the system is asked, so the
    // permission can still be requested another time.
    EXPECT_TRUE(permissions.requested.isEmpty());
    EXPECT_EQ(cameraOpened, 0);
}

TEST_F(MediaDialogs, ARefusalAfterTheRequestSaysSoAndAllowOpensTheSettings) {
    const struct {
        bool fromCamera;
        MediaPermission permission;
        const char* alert;
        const char* alertText;
        const char* refusal;
        const char* refusalText;
    } cases[] = {
        {true, MediaPermission::camera, "Доступ к камере",
         "Приложению Люмо необходим доступ к камере, чтобы вы могли делать и отправлять снимки",
         "Нет доступа к камере", "Для создания снимков необходимо разрешить доступ к камере"},
        {false, MediaPermission::photos, "Доступ к фото",
         "Приложению Люмо необходим доступ к вашим фотографиям, чтобы вы могли отправлять изображения",
         "Нет доступа к галерее", "Разрешите доступ к галерее фото в настройках системы"},
    };
    for (const auto& c : cases) {
        // Starts each case with empty records, so one request and one opening of the settings are
        // expected both times. With no afterRequest entry a request leaves the status at denied,
        // which leads to the refusal.
        permissions = {};
        permissions.statuses[c.permission] = PermissionStatus::denied;
        auto picked = track(ZanthMediaDialogs::goToPhotosSelectionPage(context(), true, c.fromCamera));
        run();
        ASSERT_TRUE(showing(c.alert)) << c.alert;
        EXPECT_TRUE(showing(c.alertText));
        press("@idConfirmBtn");
        ASSERT_TRUE(showing(c.refusal)) << c.refusal;
        EXPECT_TRUE(showing(c.refusalText));
        EXPECT_TRUE(showing("Разрешить"));
        EXPECT_EQ(permissions.requested, (QList<MediaPermission>{c.permission}));
        // The same label as in the alert before it, now on the refusal's "Разрешить"; the check
        // for the refusal's title above makes sure which dialog is being pressed.
        press("@idConfirmBtn");
        ASSERT_TRUE(picked->done);
        // Opening the settings does not take the pick up again: the result is empty, and after
        // both cases neither the camera nor the file dialog has been used.
        EXPECT_TRUE(picked->value->isEmpty());
        EXPECT_EQ(permissions.settingsOpened, 1);
    }
    EXPECT_EQ(cameraOpened, 0);
    EXPECT_TRUE(picker.requests.isEmpty());
}

TEST_F(MediaDialogs, GrantedOnceAskedTheCameraOrThePicturesFollow) {
    permissions.statuses[MediaPermission::camera] = PermissionStatus::limited; // not enough for the camera
    // request() copies this into `statuses` before answering, so the status changes from limited
    // to granted at the moment of asking.
    permissions.afterRequest[MediaPermission::camera] = PermissionStatus::granted;
    cameraPhoto = files.picture("camera.jpg");
    auto shot = track(ZanthMediaDialogs::goToPhotosSelectionPage(context(), true, true));
    run();
    press("@idConfirmBtn");
    ASSERT_TRUE(shot->done);
    EXPECT_EQ(*shot->value, QStringList{*cameraPhoto});

    // "limited" counts for the pictures; a single pick keeps one.
    permissions.statuses[MediaPermission::photos] = PermissionStatus::limited;
    // Three paths come back although one was wanted, so the routine has to cut the list itself and
    // cannot lean on the dialog obeying `multiple`.
    picker.answers = {pictures(3)};
    auto one = track(ZanthMediaDialogs::goToPhotosSelectionPage(context(), false, false));
    run();
    ASSERT_TRUE(one->done);
    EXPECT_EQ(one->value->size(), 1);
    EXPECT_FALSE(picker.requests.last().multiple);
}

// A form that takes a PDF among its pictures names its kinds: the dialog offers them all, and
// what is chosen of them comes back.
TEST_F(MediaDialogs, ThePhotoDialogOffersTheKindsTheFormNames) {
    permissions.statuses[MediaPermission::photos] = PermissionStatus::granted;
    // With no kinds named, the three picture kinds are offered and the filter speaks of images;
    // with pdf among them it speaks of files.
    const struct {
        QStringList named;
        QStringList offered;
        QString filter;
    } cases[] = {
        {{}, {"jpg", "png", "jpeg"}, "Изображения (*.jpg *.png *.jpeg)"},
        {{"jpg", "jpeg", "png", "pdf"}, {"jpg", "jpeg", "png", "pdf"}, "Файлы (*.jpg *.jpeg *.png *.pdf)"},
    };
    for (const auto& c : cases) {
        // A file with a length but no PDF content. In the first case it comes back although pdf
        // was not offered, so the routine does not filter the dialog's answer by extension again.
        const QString pdf = files.sized(QStringLiteral("plan.pdf"), 2048);
        picker.answers = {{pdf}};
        MediaDialogsContext dialogs = context();
        dialogs.photoExtensions = c.named;
        auto picked = track(ZanthMediaDialogs::goToPhotosSelectionPage(dialogs, true, false));
        run();
        ASSERT_TRUE(picked->done);
        EXPECT_EQ(picker.requests.last().extensions, c.offered);
        EXPECT_EQ(filePickerFilter(picker.requests.last()), c.filter);
        EXPECT_EQ(*picked->value, QStringList{pdf});
    }
}

TEST_F(MediaDialogs, AFailingPictureDialogIsReportedAndGivesNothing) {
    // The picker throws inside its coroutine, so the exception surfaces where the routine awaits
    // the pick. It must become a report and an empty list there, not leave the routine as a
    // failure.
    picker.fails = true;
    // The photos permission is not set and so counts as granted, which takes the routine to the
    // file dialog with no alert on the way.
    auto picked = track(ZanthMediaDialogs::goToPhotosSelectionPage(context()));
    run();
    ASSERT_TRUE(picked->done);
    EXPECT_TRUE(picked->value->isEmpty());
    EXPECT_EQ(reported, QStringList{"Не удалось открыть выбор файлов"});
}

TEST_F(MediaDialogs, TheCropTakesOnePictureAndACancelledCropGivesNone) {
    const QString picture = files.picture("me.png");
    picker.answers = {{picture}};
    cropper.answer = std::nullopt;
    // The second argument is false for a picture from the gallery and true for one from the
    // camera.
    auto cancelled = track(ZanthMediaDialogs::goToCropImage(context(), false));
    run();
    ASSERT_TRUE(cancelled->done);
    EXPECT_FALSE(cancelled->value->has_value());
    EXPECT_EQ(cropper.asked, QStringList{picture});

    // From the camera: the cropped square is the result, the camera's own photo goes.
    cameraPhoto = files.picture("shot.jpg");
    // A different file from the camera's photo, so the checks can tell the result that stays from
    // the source that is deleted.
    cropper.answer = files.picture("square.jpg");
    auto cropped = track(ZanthMediaDialogs::goToCropImage(context(), true));
    run();
    ASSERT_TRUE(cropped->done);
    // The first star opens the tracked value, the second the optional path inside it.
    EXPECT_EQ(**cropped->value, *cropper.answer);
    EXPECT_FALSE(QFileInfo::exists(*cameraPhoto));

    // The camera refused: no picture, no crop.
    permissions.statuses[MediaPermission::camera] = PermissionStatus::denied;
    auto refused = track(ZanthMediaDialogs::goToCropImage(context(), true));
    run();
    press("@idCancelBtn");
    ASSERT_TRUE(refused->done);
    EXPECT_FALSE(refused->value->has_value());
    // Still the two crops of the parts above, one from the gallery and one from the camera.
    EXPECT_EQ(cropper.asked.size(), 2);
}

TEST_F(MediaDialogs, TheCropperWritesTheSquareUnderItsFrameAsAJpeg) {
    // Apart from the folder of the source pictures, so the path check at the end shows where the
    // cropper writes.
    QTemporaryDir folder;
    // The real cropper shows its dialog through the modals and waits, so each crop below stays
    // unfinished until a button is tapped.
    DialogImageCropper real(kit, *modals, folder.path());
    const QString wide = files.picture("wide.png", {400, 200});

    auto refusing = track(real.crop(wide));
    run();
    auto* dialog = window.findChild<ImageCropDialog*>();
    ASSERT_TRUE(dialog);
    tap(dialog->refuseButton());
    run();
    ASSERT_TRUE(refusing->done);
    EXPECT_FALSE(refusing->value->has_value());

    auto accepting = track(real.crop(wide));
    run();
    // Looked up again, since the refusal closed the first dialog and its pointer must not be used
    // any more.
    dialog = window.findChild<ImageCropDialog*>();
    ASSERT_TRUE(dialog);
    // Zoomed in by the wheel: a smaller square of the picture.
    QWidget* frame = dialog->frame();
    const QPointF centre(frame->width() / 2.0, frame->height() / 2.0);
    // Qt counts 120 units of angle for one notch of a common wheel, so 240 is two notches, turned
    // over the centre of the frame.
    QWheelEvent wheel(centre, frame->mapToGlobal(centre), {}, {0, 240}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(frame, &wheel);
    tap(dialog->acceptButton());
    run();
    ASSERT_TRUE(accepting->done);
    ASSERT_TRUE(accepting->value->has_value());
    QImageReader written(**accepting->value);
    EXPECT_EQ(written.format(), "jpeg");
    const QSize size = written.size();
    EXPECT_EQ(size.width(), size.height());
    // Without zoom the frame covers a 200 x 200 square of the 400 x 200 picture. A side between
    // 100 and 200 means that the wheel magnified by more than one and less than two times.
    EXPECT_LT(size.width(), 200);
    EXPECT_GT(size.width(), 100);
    EXPECT_TRUE((*accepting->value)->startsWith(folder.path()));
}

TEST(CropGeometry, ThePictureAlwaysCoversTheFrame) {
    // The shorter side decides the covering scale: 100 / 200 = 0.5, where 100 / 400 would leave
    // part of the frame bare. The frame then sees 100 / 0.5 = 200 pixels a side, and centring puts
    // the left edge at (400 - 200) / 2 = 100.
    CropGeometry geometry(QSize(400, 200), 100);
    EXPECT_DOUBLE_EQ(geometry.scale(), 0.5);
    EXPECT_EQ(geometry.sourceRect(), QRectF(100, 0, 200, 200)) << "centred";
    // Panning moves the picture, so a pull to the right uncovers its left side and stops at x = 0.
    // Vertically there is no play at this scale, as the square is as high as the picture.
    geometry.panBy({1000, 1000});
    EXPECT_EQ(geometry.sourceRect(), QRectF(0, 0, 200, 200));
    // The other end: the left edge stops at 400 - 200 = 200.
    geometry.panBy({-5000, 0});
    EXPECT_EQ(geometry.sourceRect(), QRectF(200, 0, 200, 200));
    geometry.zoomBy(0.1, {50, 50});
    EXPECT_DOUBLE_EQ(geometry.scale(), 0.5) << "never smaller than covering";
    // The scale becomes 0.5 * 2 = 1, so the 100-pixel frame sees 100 x 100 pixels of the picture.
    geometry.zoomBy(2, {0, 0});
    EXPECT_EQ(geometry.sourceRect().size(), QSizeF(100, 100));
    // The upper bound is a multiple of the covering scale, not an absolute scale, so it differs
    // from picture to picture.
    geometry.zoomBy(1000, {50, 50});
    EXPECT_DOUBLE_EQ(geometry.scale(), 0.5 * CropGeometry::kMaxZoom);
    const QRectF inside(0, 0, 400, 200);
    EXPECT_TRUE(inside.contains(geometry.sourceRect()));
}

TEST_F(MediaDialogs, ThePhotoDialogKeepsWithinTheWindowLessFortyEight) {
    ZanthImagePickerDialogStateLocal state;
    auto starting = trackVoid(state.initialize(pictures(10), {}));
    settle();
    ASSERT_TRUE(starting->done);
    for (int height : {700, 500}) {
        window.resize(800, height);
        auto* dialog = new ZanthImagePickerDialog(kit, state, {});
        // The modals and the dialog are parameters, not captures: the lambda is a temporary that
        // is gone after this statement, while its coroutine still waits for the dialog to close.
        // Parameters live in the coroutine's own frame.
        auto showing = trackVoid([](ZanthModals& m, QWidget* d) -> QCoro::Task<void> {
            auto shown = m.showDialog(d);
            co_await std::move(shown);
        }(*modals, dialog));
        run();
        // At most 652 in the window of 700 and 452 in the window of 500.
        EXPECT_LE(dialog->height(), height - 48) << height;
        auto* grid = dialog->findChild<QScrollArea*>(QStringLiteral("ZanthImagePickerDialog__images"));
        ASSERT_TRUE(grid);
        // In the low window ten photos no longer fit, so the height has to be taken from the
        // grid's viewport, with the content staying taller than it.
        if (height == 500) {
            EXPECT_GT(grid->widget()->height(), grid->viewport()->height()) << "the grid scrolls";
        }
        // Closes this dialog before the next turn opens another on the same state, and ends the
        // wait in showDialog().
        modalPop(kit, dialog);
        run();
        EXPECT_TRUE(showing->done);
    }
}
