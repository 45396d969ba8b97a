// The photo dialog of a message: its count title, the photos it keeps (no doubles, at most 10, the
// limit notice before a cut), the add tile, and what "Отправить" hands over.

#include "support/ui/surface_taps.h"
#include "zanth_common/stores/text_field/text_editing_controller.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_media/pickers/zanth_image_picker_dialog.h"

#include "common/qt_printers.h"
#include "common/run_sync.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zanth;
using namespace testsupport;
using testing_support::runSync;

namespace {

// Exercises the photo dialog and its state object directly, with no modal host around them. Photos
// are written as real PNG files, enter through the state or a stubbed pick routine, and are read
// back both from the state and from the tiles on screen. Coroutines are completed with runSync,
// and settle() comes before the widgets are examined, so pending updates are in place. The
// routines for picking, the limit notice and closing are plain lambdas that record their calls,
// which lets one dialog be used on after it has "closed".
class ImagePickerDialog : public ::testing::Test {
protected:
    // Numbers the names from `from`, so photos(7) gives photo0 to photo6 and photos(5, 7) gives
    // photo7 to photo11: two calls share a path only where their ranges overlap. The hue is taken
    // modulo 360 to stay in the range fromHsv accepts.
    QStringList photos(int count, int from = 0) {
        QStringList files;
        for (int i = from; i < from + count; ++i) {
            const QString path = folder.filePath(QStringLiteral("photo%1.png").arg(i));
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(QColor::fromHsv((i * 37) % 360, 200, 200));
            image.save(path);
            files << path;
        }
        return files;
    }
    // Lists the paths in the order of the child widgets, so a comparison with selectedImages()
    // checks the order of the tiles as well as their number.
    QStringList shownFiles(const ZanthImagePickerDialog& dialog) {
        QStringList files;
        for (const QWidget* tile : dialog.findChildren<QWidget*>(QStringLiteral("ZanthImagePickerDialog__image")))
            files << tile->property("file").toString();
        return files;
    }
    bool hasAddTile(const ZanthImagePickerDialog& dialog) {
        return dialog.findChild<QWidget*>(QStringLiteral("ZanthImagePickerDialog__addButton")) != nullptr;
    }

    // Removes the photos together with the fixture, so a path is good for one test only.
    QTemporaryDir folder;
    KitContext kit;
};

} // namespace

TEST_F(ImagePickerDialog, TheTitleCountsThePhotosInRussian) {
    // The teens are the trap: 11, 14 and 112 take the form of 5 although they end in 1, 4 and 2,
    // while 22 and 123 go by their last digit. Zero has a sentence of its own.
    const std::pair<int, const char*> cases[] = {
        {0, "Ни одного фото не выбрано"}, {1, "Выбрано 1 фото"},   {2, "Выбраны 2 фото"},
        {4, "Выбраны 4 фото"},            {5, "Выбрано 5 фото"},   {10, "Выбрано 10 фото"},
        {11, "Выбрано 11 фото"},          {14, "Выбрано 14 фото"}, {22, "Выбраны 22 фото"},
        {112, "Выбрано 112 фото"},        {123, "Выбраны 123 фото"},
    };
    for (const auto& [count, text] : cases)
        EXPECT_EQ(imagePickerCountText(count), QString::fromUtf8(text)) << count;
}

TEST_F(ImagePickerDialog, AddingSkipsPhotosAlreadyThereAndCutsAtTenAfterTheNotice) {
    ZanthImagePickerDialogStateLocal state;
    const QStringList first = photos(7);
    runSync(state.initialize(first, {}));
    EXPECT_EQ(state.saveTextButton(), "Отправить");

    // Six paths come back: photo2 again, then photo7 to photo11. Without the double that is 7 + 5
    // = 12, two over the limit, so only photo7, photo8 and photo9 fit.
    QStringList picked = photos(5, 7);
    picked.prepend(first.at(2)); // already selected
    QStringList notices;
    ZanthImagePickerDialog::Settings settings;
    // A copy: g++ 12 moves a captured list out of a co_return naming it.
    settings.pickImages = [&]() -> QCoro::Task<QStringList> { co_return QStringList(picked); };
    // Finishes at once, so addFromPicker() does not wait for anyone to press a button.
    settings.limitAlert = [&]() -> QCoro::Task<void> {
        notices << QStringLiteral("limit");
        co_return;
    };
    ZanthImagePickerDialog dialog(kit, state, settings);
    dialog.show();
    settle();
    EXPECT_TRUE(hasAddTile(dialog));

    runSync(dialog.addFromPicker());
    settle();
    EXPECT_EQ(notices.size(), 1);
    QStringList expected = first;
    expected << picked.at(1) << picked.at(2) << picked.at(3);
    EXPECT_EQ(state.selectedImages(), expected) << "the first three new ones, in order";
    EXPECT_EQ(shownFiles(dialog), state.selectedImages());
    EXPECT_FALSE(hasAddTile(dialog)) << "ten photos: no add tile";

    // Picking only what is there already adds nothing and says nothing.
    picked = {first.at(0)};
    // With one of the ten gone there is room again, so it is the check for doubles, not the limit,
    // that keeps the count at 9.
    state.deleteImages(first.at(6));
    runSync(dialog.addFromPicker());
    settle();
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(state.countImages(), 9);
    EXPECT_TRUE(hasAddTile(dialog));
}

TEST_F(ImagePickerDialog, SendingHandsThePhotosInOrderWithTheCaptionAndTheLastDeletionLeavesNothingToSend) {
    ZanthImagePickerDialogStateLocal state;
    QStringList sentFiles;
    // A value no caption here has, so a callback that was never called differs from one given an
    // empty caption.
    QString sentCaption = QStringLiteral("unset");
    const QStringList files = photos(3);
    runSync(state.initialize(files, [&](const QStringList& f, const QString& caption) {
        sentFiles = f;
        sentCaption = caption;
    }, QStringLiteral("подпись ")));
    int closes = 0;
    ZanthImagePickerDialog::Settings settings;
    settings.close = [&] { ++closes; };
    ZanthImagePickerDialog dialog(kit, state, settings);
    dialog.resize(600, 600);
    dialog.show();
    settle();
    EXPECT_FALSE(textsShowing(&dialog, QStringLiteral("Выбраны 3 фото")).isEmpty());

    // The middle photo goes, so the order of the two that remain can still be checked.
    state.deleteImages(files.at(1));
    state.controllerCapture()->setText(QStringLiteral("  Отпуск  "));
    settle();
    tap(labelled(&dialog, QStringLiteral("@idConfirmBtn")));
    settle();
    EXPECT_EQ(sentFiles, (QStringList{files.at(0), files.at(2)}));
    EXPECT_EQ(sentCaption, "  Отпуск  ") << "as typed";
    // The close routine only counts, so the dialog is still there to be emptied below.
    EXPECT_EQ(closes, 1);

    state.deleteImages(files.at(0));
    state.deleteImages(files.at(2));
    settle();
    EXPECT_FALSE(textsShowing(&dialog, QStringLiteral("Ни одного фото не выбрано")).isEmpty());
    EXPECT_TRUE(hasAddTile(dialog));
    sentFiles.clear();
    tap(labelled(&dialog, QStringLiteral("@idConfirmBtn")));
    settle();
    EXPECT_TRUE(sentFiles.isEmpty()) << "the send button is inactive without photos";
    // An empty list alone could also mean that no photos were sent; the count staying at 1 shows
    // that the press did nothing.
    EXPECT_EQ(closes, 1);
}
