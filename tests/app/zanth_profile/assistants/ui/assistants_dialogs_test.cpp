// The assistants' two confirmations in a window: their texts, their answers, and that a click on
// the dim around them leaves them open.
#include "support/ui/surface_taps.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_profile/assistants/ui/assistants_dialogs.h"

#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <memory>

using namespace zanth;
using namespace zanth::profile;
using namespace testsupport;

namespace {

ZanthUser colleague(const QString& surname, const QString& name, const QString& patronymic) {
    ZanthUser user;
    user.upn = surname.toLower() + QStringLiteral("@go.lumo.test");
    user.surname = surname;
    user.name = name;
    user.patronymic = patronymic;
    return user;
}

// A shown window with an overlay host and the modals that open dialogs in it. Members are
// destroyed in reverse order, so the modals go first, then the window, and the kit all of them
// were built with goes last. Keep that order when adding fields.
struct DialogWindow {
    DialogWindow() {
        window.resize(900, 700);
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        window.show();
    }
    // Searches the window on each call instead of keeping a pointer, so null means that no alert
    // dialog stands in it now.
    ZanthAlertDialog* dialog() const { return window.findChild<ZanthAlertDialog*>(); }
    // Clicks whatever widget lies topmost near the window's corner, away from the dialog. A failed
    // ASSERT_TRUE leaves only this method, so the calling test runs on.
    void clickBarrier() {
        QWidget* barrier = window.childAt(5, 5);
        ASSERT_TRUE(barrier);
        // The mouse event takes coordinates of the widget itself, hence the point is mapped from
        // the window into the barrier.
        QTest::mouseClick(barrier, Qt::LeftButton, Qt::NoModifier, barrier->mapFrom(&window, QPoint(5, 5)));
        settle();
    }

    KitContext kit;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
};

} // namespace

TEST(AssistantsDialogs, TheAddTextNamesOneAssistantOrSeveral) {
    const ZanthUser ivanov = colleague(QStringLiteral("Иванов"), QStringLiteral("Пётр"), QStringLiteral("Ильич"));
    const ZanthUser orlova = colleague(QStringLiteral("Орлова"), QStringLiteral("Вера"), QString());
    // Initials are bound to the surname by no-break spaces, while several names are joined by a
    // comma and a plain space.
    EXPECT_EQ(AssistantsDialogs::addText({ivanov}),
              QStringLiteral("Вы действительно хотите назначить своим ассистентом Иванов\u00a0П.\u00a0И."));
    EXPECT_EQ(AssistantsDialogs::addText({ivanov, orlova}),
              QStringLiteral("Вы действительно хотите назначить своими ассистентами Иванов\u00a0П.\u00a0И., "
                             "Орлова\u00a0В."));
    // The removal text spells out the whole name with plain spaces, unlike the initials of the add
    // text.
    EXPECT_EQ(AssistantsDialogs::deleteText(ivanov),
              QStringLiteral("Вы действительно хотите удалить из ассистентов Иванов Пётр Ильич"));
}

TEST(AssistantsDialogs, TheAddConfirmationAnswersByItsButtonsAndOnlyAYesClosesThePicker) {
    // Each case pairs a way to answer with the value the confirmation must give. Escape expects
    // false, the same as the cancel button, and not a missing answer.
    const struct {
        const char* name;
        std::function<void(DialogWindow&)> answer;
        std::optional<bool> expected;
    } cases[] = {
        {"Подтвердить", [](DialogWindow& w) { tap(labelled(&w.window, QStringLiteral("@idConfirmBtn"))); }, true},
        {"Отмена", [](DialogWindow& w) { tap(labelled(&w.window, QStringLiteral("@idCancelBtn"))); }, false},
        {"Escape", [](DialogWindow& w) { QTest::keyClick(w.dialog(), Qt::Key_Escape); }, false},
    };
    // A new window for each case keeps the dialog lookup and the overlay count free of the case
    // before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DialogWindow w;
        int pickerClosed = 0;
        // The confirmation stays pending while the test goes on, so its state can be read both
        // before and after the answer.
        auto answered = track(AssistantsDialogs::onAddAssistants(
            *w.modals, w.kit, {colleague(QStringLiteral("Зуев"), QStringLiteral("Глеб"), QString())},
            [&pickerClosed] { ++pickerClosed; }));
        settle();
        ZanthAlertDialog* dialog = w.dialog();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->settings().title, QStringLiteral("Назначить ассистентом"));
        // The click beside the dialog comes before the answer, so one dialog proves both that it
        // survives the click and that it can still be answered.
        w.clickBarrier();
        ASSERT_TRUE(w.dialog()) << "a click beside the dialog closed it";
        EXPECT_FALSE(answered->done);
        c.answer(w);
        settle();
        ASSERT_TRUE(answered->done);
        EXPECT_EQ(*answered->value, c.expected);
        // The picker's callback runs once after a yes and not at all after a cancel or Escape.
        EXPECT_EQ(pickerClosed, c.expected == true ? 1 : 0);
        // The answer must take the dialog's overlay away too, leaving nothing over the window.
        EXPECT_EQ(w.host->count(), 0);
    }
}

TEST(AssistantsDialogs, TheRemovalConfirmationIsTrueOnlyForRemove) {
    // Both answers go through the same steps, and only the tapped button differs, so the result
    // can depend on nothing else.
    for (const bool remove : {true, false}) {
        DialogWindow w;
        auto answered = track(AssistantsDialogs::onDeleteAssistant(
            *w.modals, w.kit, colleague(QStringLiteral("Носов"), QStringLiteral("Егор"), QString())));
        settle();
        ASSERT_TRUE(w.dialog());
        EXPECT_EQ(w.dialog()->settings().title, QStringLiteral("Убрать из ассистентов"));
        EXPECT_EQ(w.dialog()->settings().confirmText, QStringLiteral("Удалить"));
        w.clickBarrier();
        ASSERT_TRUE(w.dialog());
        tap(labelled(&w.window, remove ? QStringLiteral("@idConfirmBtn") : QStringLiteral("@idCancelBtn")));
        settle();
        ASSERT_TRUE(answered->done);
        EXPECT_EQ(*answered->value, remove);
    }
}
