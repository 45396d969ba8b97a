// The note dialog opened through the modal routines: what reaches the confirm callback and what
// the routine's task ends with.

#include "common/qt_printers.h"
#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/components/zanth_note_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/outlined_field.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace zanth;
using namespace testsupport;

namespace {

class NoteDialog : public ::testing::Test {
protected:
    NoteDialog() {
        window.resize(1000, 700);
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        window.show();
    }

    // Opens the task dialog; a confirm records the note and closes with true.
    std::shared_ptr<Outcome<QVariant>> open() {
        ZanthNoteDialog::Settings settings;
        settings.description = QStringLiteral("Вы подтверждаете выполнение задачи?");
        settings.confirmText = QStringLiteral("Подтвердить");
        settings.cancelText = QStringLiteral("Отмена");
        settings.onConfirm = [this](const QString& note) {
            confirmed.append(note);
            modalPop(kit, dialog, true);
        };
        dialog = new ZanthNoteDialog(kit, settings);
        auto shown = track(modals->showDialog(dialog));
        run();
        return shown;
    }

    void run() {
        animations.advanceBy(std::chrono::milliseconds(400));
        settle();
    }

    ManualAnimationDriver animations;
    KitContext kit;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    QPointer<ZanthNoteDialog> dialog;
    QStringList confirmed;
};

} // namespace

TEST_F(NoteDialog, AnEmptyNoteConfirmsWithAnEmptyTextAndATypedOneAsTyped) {
    auto shown = open();
    EXPECT_EQ(dialog->width(), ZanthNoteDialog::kMaxWidth) << "at most 768 wide";
    EXPECT_FALSE(dialog->titleView()) << "an empty title shows no headline";
    EXPECT_EQ(dialog->noteField()->text(), QString());
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    run();
    EXPECT_EQ(confirmed, QStringList{QString()});
    ASSERT_TRUE(shown->done);
    EXPECT_EQ(shown->value->toBool(), true);

    auto second = open();
    dialog->noteEditor()->setFocus();
    // Typed as a person would (QTest's key clicks know only ASCII).
    for (const QChar ch : QStringLiteral("Сделано")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(dialog->noteEditor(), &key);
    }
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    run();
    EXPECT_EQ(confirmed.last(), QStringLiteral("Сделано"));
}

TEST_F(NoteDialog, CancelAndCloseNeverCallConfirm) {
    for (const char* button : {"@idCancelBtn", "@idCloseBtn"}) {
        auto shown = open();
        tap(labelled(&window, QString::fromLatin1(button)));
        run();
        ASSERT_TRUE(shown->done) << button;
        EXPECT_FALSE(shown->value->isValid()) << button;
    }
    EXPECT_TRUE(confirmed.isEmpty());
}

TEST_F(NoteDialog, ThePictureFollowsTheLevelAndTheCardTheNarrowWindow) {
    EXPECT_EQ(ZanthNoteDialog::levelPicture(AlertLevel::attention),
              ZanthNoteDialog::levelPicture(AlertLevel::info));
    EXPECT_NE(ZanthNoteDialog::levelPicture(AlertLevel::error),
              ZanthNoteDialog::levelPicture(AlertLevel::info));
    EXPECT_TRUE(
        ZanthNoteDialog::levelPicture(AlertLevel::success).endsWith(QStringLiteral("dialog_success.png")));
    window.resize(600, 700);
    auto shown = open();
    EXPECT_EQ(dialog->width(), 552);
}
