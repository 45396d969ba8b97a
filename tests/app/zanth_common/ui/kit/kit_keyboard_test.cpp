// The kit driven by keyboard alone: a modal layer keeps the focus, Enter and Escape act on it,
// the focus comes back; the focus ring shows for keyboard focus only.

#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/stores/desktop/window_size_lock_state.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_overlay.h"
#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap.h"
#include "zanth_common/ui/components/zanth_dropdown.h"
#include "zanth_common/ui/kit/horizontal_text_progress_bar.h"
#include "zanth_common/ui/kit/kit_accessibility.h"
#include "zanth_common/ui/kit/scale_tap.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_clickable.h"
#include "zanth_common/ui/kit/zanth_date_picker_modal.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_pointed_list_item.h"
#include "zanth_common/ui/kit/zanth_style.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_common/ui/kit/zanth_wheel_column.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/theme_palette.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace zanth;
using namespace testsupport;

namespace {

// Each test starts with the keyboard focus in a line edit on the page, under an overlay host and
// the modals that use it, so a test can tell both whether a layer kept the focus and whether it
// gave it back. Animation time moves only when run() advances it, and press() does that after
// every key.
class KitKeyboard : public ::testing::Test {
protected:
    KitKeyboard() {
        window.resize(600, 500);
        // The window takes its palette from the kit, which is what lets a later setBrightness()
        // show up in window.palette().
        followThemePalette(&window, kit);
        auto* column = new QVBoxLayout(&window);
        before = new QLineEdit(&window);
        before->setObjectName("before");
        column->addWidget(before);
        column->addStretch(1);
        // The window owns the host as its child, so the host pointer is never deleted by hand.
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host, nullptr);
        window.show();
        // Qt reports a focus widget only for the active window; without activation
        // QApplication::focusWidget() would be null and press() would fail at its first key.
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
        // The mouse reason keeps this starting focus from counting as keyboard focus.
        before->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    // Moves the driven animations on by 400 ms and then settles what they left to do. Tests call
    // it after opening or closing a layer, because the focus and the tracked results are read
    // straight afterwards.
    void run() {
        animations.advanceBy(std::chrono::milliseconds(400));
        settle();
    }

    // Sends the key to whichever widget has the focus at that moment, as a real keyboard would,
    // instead of to a widget the test picks. A layer that loses the focus is therefore caught at
    // the next key.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        // A fatal assertion in a void helper returns from the helper only: the failure is
        // recorded, but the calling test goes on to its next line.
        ASSERT_NE(focus, nullptr) << "the focus was lost";
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        run();
    }

    // Builds the settings of a two-button question whose callbacks write "confirm" or "cancel"
    // into ran and then close the dialog themselves. An empty ran after closing therefore means
    // that neither button's action ran. The callbacks keep the pointer, so the string must outlive
    // the dialog.
    ZanthAlertDialog::Settings question(QString* ran) {
        ZanthAlertDialog::Settings settings;
        settings.title = QStringLiteral("Удалить черновик?");
        settings.format = AlertFormat::doubleButton;
        settings.confirmText = QStringLiteral("Удалить");
        settings.cancelText = QStringLiteral("Отмена");
        settings.onConfirm = [this, ran] {
            *ran = QStringLiteral("confirm");
            // The dialog is looked up when the button runs, since it does not exist yet while its
            // settings are being filled in.
            modalPop(kit, window.findChild<ZanthAlertDialog*>());
        };
        settings.onCancel = [this, ran] {
            *ran = QStringLiteral("cancel");
            modalPop(kit, window.findChild<ZanthAlertDialog*>());
        };
        return settings;
    }

    // Members are destroyed in reverse order: modals goes before the window that owns the host it
    // was given, and the kit and the animation driver outlast them both.
    ManualAnimationDriver animations;
    KitContext kit;
    QWidget window;
    QLineEdit* before = nullptr;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
};

} // namespace

TEST_F(KitKeyboard, TabGoesRoundTheDialogOnlyEnterConfirmsEscapeClosesAndTheFocusComesBack) {
    QString ran;
    auto shown = track(modals->showAlertDialog(question(&ran)));
    run();
    auto* dialog = window.findChild<ZanthAlertDialog*>();
    ASSERT_TRUE(dialog);
    // Both ways round, twice: every stop is inside the dialog, and its buttons are among them.
    for (const bool forward : {true, false}) {
        // A set, so stops visited again on a later lap count once; the checks below ask only
        // whether each button was reached at all.
        QSet<QWidget*> seen;
        for (int i = 0; i < 8; ++i) {
            press(Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_TRUE(focus && dialog->isAncestorOf(focus)) << "Tab left the dialog at step " << i;
            seen << focus;
        }
        // The stop is the ink surface inside the labelled button, not the button widget itself, so
        // that is what has to be among the focused widgets.
        EXPECT_TRUE(seen.contains(labelled(dialog, "@idConfirmBtn")->findChild<InkSurface*>()));
        EXPECT_TRUE(seen.contains(labelled(dialog, "@idCancelBtn")->findChild<InkSurface*>()));
    }
    // Enter where no button has the focus runs the confirm button, not the cancel one.
    dialog->setFocus(Qt::OtherFocusReason);
    press(Qt::Key_Return);
    EXPECT_EQ(ran, "confirm");
    run();
    EXPECT_TRUE(shown->done);
    EXPECT_EQ(QApplication::focusWidget(), before) << "the focus is back where it was";

    // Escape from a focused button closes without running either action.
    ran.clear();
    // The same string serves the second question, which is why it is emptied first: left at
    // "confirm" it would hide whether Escape ran anything.
    auto again = track(modals->showAlertDialog(question(&ran)));
    run();
    press(Qt::Key_Tab);
    press(Qt::Key_Escape);
    // Here the dialog is finished without either callback having called modalPop, so Escape has to
    // close it by itself.
    EXPECT_TRUE(again->done);
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), before);
}

TEST_F(KitKeyboard, EnterRunsTheOnlyButtonOfASheetAndASheetWithNothingToFocusKeepsTheFocus) {
    int taps = 0;
    auto* sheet = new QWidget;
    sheet->setMinimumHeight(120);
    auto* column = new QVBoxLayout(sheet);
    ZanthActionButton::Settings ok;
    ok.text = QStringLiteral("Готово");
    ok.onTap = [&] { ++taps; };
    column->addWidget(new ZanthActionButton(kit, ok));
    auto route = host->show(sheet, host->sheetOptions());
    run();
    // No Tab comes first: Enter has to reach the sheet's one button from wherever the focus landed
    // when the sheet opened.
    press(Qt::Key_Enter);
    EXPECT_EQ(taps, 1);
    // The first sheet is closed and settled before the second opens, so the two never overlap and
    // the focus checks below concern the empty one alone.
    route->closeNow();
    run();

    // A plain QWidget has the NoFocus policy and this one has no children, so the sheet offers Tab
    // no stop of its own.
    auto* empty = new QWidget;
    empty->setMinimumHeight(80);
    auto bare = host->show(empty, host->sheetOptions());
    run();
    // The keys are Tab, Backtab, Tab for i = 0, 1, 2, so leaving the sheet is tried in both
    // directions. Each press also fails if the previous one left no focus at all.
    for (int i = 0; i < 3; ++i)
        press(i % 2 ? Qt::Key_Backtab : Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // The focus may rest on any part of the layer; what is ruled out is the line edit of the page
    // or something inside it.
    EXPECT_FALSE(focus == before || before->isAncestorOf(focus)) << "the page under the sheet took the focus";
    press(Qt::Key_Enter); // nothing to run: no crash, the sheet stays
    EXPECT_TRUE(bare->isOpen());
    bare->closeNow();
    run();
    EXPECT_EQ(QApplication::focusWidget(), before);
}

// A sheet's first control takes the focus as it opens: the date sheet's arrows turn its first
// wheel at once, with no Tab to reach it.
TEST_F(KitKeyboard, TheDateSheetsFirstWheelTakesTheFocusSoTheArrowsTurnItAtOnce) {
    // 10 March leaves room for one step forward in both the day and the month numbers, so the Down
    // key below is not stopped by the end of a list.
    auto picking = showDatePickerModal(kit, *modals, QDateTime(QDate(2026, 3, 10), QTime(9, 0)), std::nullopt,
                                       ExtWheelDatePickerMode::date);
    run();
    QWidget* sheet = window.findChild<QWidget*>(QStringLiteral("datePickerSheet"));
    ASSERT_NE(sheet, nullptr);
    // The cast gives null for a focus widget of any other class as well as for no focus, and the
    // message below tells the two apart.
    auto* wheel = qobject_cast<ZanthWheelColumn*>(QApplication::focusWidget());
    ASSERT_NE(wheel, nullptr) << "the focus is on "
                              << (QApplication::focusWidget()
                                      ? QApplication::focusWidget()->metaObject()->className()
                                      : "nothing");
    // Positions are mapped to the sheet so that wheels with different parents can be compared. The
    // loop meets the focused wheel too, hence "less or equal" and not "less".
    for (ZanthWheelColumn* other : sheet->findChildren<ZanthWheelColumn*>())
        EXPECT_LE(wheel->mapTo(sheet, QPoint()).x(), other->mapTo(sheet, QPoint()).x()) << "not the first wheel";
    // Within this test the name hides the fixture's line edit and holds the item selected before
    // the key.
    const int before = wheel->selectedItem();
    press(Qt::Key_Down);
    EXPECT_EQ(wheel->selectedItem(), before + 1);
    // Closing the sheet has to complete the result; after run() the future must be ready even
    // though no date was confirmed.
    modalPop(kit, sheet);
    run();
    EXPECT_TRUE(picking.isReady());
}

TEST_F(KitKeyboard, ASwitchOfThemeOrARemovedButtonWhileTheDialogIsOpenLosesNothing) {
    QString ran;
    auto shown = track(modals->showAlertDialog(question(&ran)));
    run();
    // Puts the focus on a control of the dialog, so that the theme switch happens with a focused
    // control and there is one to delete afterwards.
    press(Qt::Key_Tab);
    kit.setBrightness(Brightness::dark);
    run();
    // The page under the dialog has to follow the switch as well, not just the layer on top.
    EXPECT_EQ(window.palette().color(QPalette::Window), qcolor(ZanthTheme::dark().colors().background));
    // The focused control goes away: Tab still finds its way round what is left.
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused);
    // Deleted outright while it has the focus, the hardest case for the layer. By the end of run()
    // something must hold the focus again, because the next press() asserts that.
    delete focused;
    run();
    press(Qt::Key_Tab);
    EXPECT_TRUE(window.findChild<ZanthAlertDialog*>()->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_Escape);
    EXPECT_TRUE(shown->done);
}

TEST_F(KitKeyboard, TheCheckboxTogglesWithSpace) {
    bool value = false;
    ZanthCheckbox::Settings s;
    s.onChanged = [&](bool v) { value = v; };
    // The box is not in the layout, so it is placed by hand, and as a child added to a window
    // already visible it needs its own show().
    auto* box = new ZanthCheckbox(kit, s, &window);
    box->move(10, 60);
    box->show();
    before->setFocus(Qt::OtherFocusReason);
    // The box was created after the line edit and so follows it in the tab order; one Tab is
    // enough to reach it.
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), box);
    press(Qt::Key_Space);
    EXPECT_TRUE(value);
}

TEST(FocusRing, AButtonFocusedByTabLooksDifferentAndAfterAMouseClickItDoesNot) {
    // The style is installed once, ahead of the loop; the kit, the window and the button are built
    // afresh for each theme.
    installKitStyle();
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        KitContext kit(brightness);
        QWidget window;
        followThemePalette(&window, kit);
        window.resize(300, 120);
        auto* field = new QLineEdit(&window);
        field->setGeometry(10, 10, 200, 30);
        ZanthActionButton::Settings s;
        s.text = QStringLiteral("Подтвердить");
        s.type = ZanthActionButtonType::outlined;
        s.greyBorder = true;
        int taps = 0;
        s.onTap = [&] { ++taps; };
        auto* button = new ZanthActionButton(kit, s, &window);
        button->setGeometry(10, 50, 200, 60);
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
        field->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        // The baseline is taken with the focus in the field, so the next picture can differ by the
        // effects of focus.
        const QImage plain = button->grab().toImage();

        // The Tab goes to the field, and Qt moves the focus on with the Tab reason. Calling
        // setFocus() on the button would not test that path.
        QTest::keyClick(field, Qt::Key_Tab);
        ASSERT_TRUE(button->surface()->hasFocus());
        EXPECT_TRUE(FocusRing::shows(button->surface()));
        const QImage ringed = button->grab().toImage();
        EXPECT_NE(ringed, plain) << "no ring after Tab";
        // The ring is the theme's accent at the middle of the left edge.
        const QPoint edge = button->surface()->mapTo(button, QPoint(button->surface()->width() / 2, 1));
        // rgb() leaves the alpha out of the comparison, and the same colour is expected in both
        // themes.
        EXPECT_EQ(ringed.pixelColor(edge).rgb(), QColor(0xFF42AB44).rgb());

        // The button already has the focus, so the click does not move it: the ring has to go
        // because of the click itself, while the tap still counts.
        QTest::mouseClick(button->surface(), Qt::LeftButton, {}, button->surface()->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(taps, 1);
        EXPECT_FALSE(FocusRing::shows(button->surface()));
        // Checks the painted pixel as well as the state, since a missed repaint would leave the
        // ring on screen with shows() already false.
        EXPECT_NE(button->grab().toImage().pixelColor(edge).rgb(), QColor(0xFF42AB44).rgb())
            << "the ring stayed after a click";
    }
}

namespace {

// A control of the table: what is shown, and the part of it that takes the focus.
struct Focusable {
    // This part goes into the layout and is grabbed for the pictures, while keys, clicks and ring
    // checks go to target. They differ where an inner part takes the focus, such as the switch and
    // its knob.
    QWidget* shown = nullptr;
    QWidget* target = nullptr;
};

// One row of the table. The name labels failures, and make builds a new control on each call, so
// no state passes from one theme to the other.
struct RingCase {
    const char* name;
    std::function<Focusable(KitContext&, QWidget* parent)> make;
};

// Returns the root if Tab can stop on it, otherwise its first such descendant, or null if there is
// none. The test is on the TabFocus bit: StrongFocus contains it and passes, ClickFocus does not.
QWidget* focusableIn(QWidget* root) {
    if (root->focusPolicy() & Qt::TabFocus)
        return root;
    for (QWidget* child : root->findChildren<QWidget*>())
        if (child->focusPolicy() & Qt::TabFocus)
            return child;
    return nullptr;
}

} // namespace

// Each focusable control of the kit that draws itself: Tab shows its ring over whatever it
// holds, a click on it leaves none.
TEST(FocusRing, EveryFocusableControlShowsItsRingAfterTabAndNoneAfterAClick) {
    installKitStyle();
    const std::vector<RingCase> cases = {
        {"switch",
         [](KitContext& kit, QWidget* parent) -> Focusable {
             ZanthSwitcher::Settings s;
             s.onChanged = [](bool) {};
             auto* sw = new ZanthSwitcher(kit, s, parent);
             return {sw, sw->knob()};
         }},
        {"drop-down",
         [](KitContext& kit, QWidget* parent) -> Focusable {
             ZanthDropdown::Settings s;
             s.items = {{QStringLiteral("it"), QStringLiteral("Техническая поддержка")}};
             s.hint = QStringLiteral("Тема");
             s.onChanged = [](const ZanthDropdownOption&) {};
             auto* box = new ZanthDropdown(kit, s, parent);
             box->setFixedSize(300, ZanthDropdown::kBoxHeight);
             return {box, box};
         }},
        {"scale-tap card",
         [](KitContext& kit, QWidget* parent) -> Focusable {
             auto* text = new TextView(QStringLiteral("Мероприятие"), kit.theme().text(TextRole::bodyLarge));
             // The opaque text fills its own rectangle and is painted after its parent, so a ring
             // drawn by the card underneath would be covered.
             text->setAutoFillBackground(true);
             ZanthClickable::Settings s;
             s.onTap = [] {};
             s.scaleOnPress = true;
             s.border = ZanthClickableBorder{CornerRadii::all(12), {}, 0};
             auto* card = new ZanthClickable(kit, text, s, parent);
             card->setFixedSize(200, 80);
             return {card, card->scaleTap()};
         }},
        {"wheel column",
         [](KitContext&, QWidget* parent) -> Focusable {
             auto* wheel = new ZanthWheelColumn(parent);
             ZanthWheelColumn::Entries entries;
             entries.firstItem = 1;
             entries.lastItem = 31;
             entries.label = [](int item) { return QString::number(item); };
             wheel->setEntries(entries);
             // The range has to be set before jumping into it; 14 lies well inside 1 to 31, so the
             // wheel has items on both sides.
             wheel->jumpToItem(14);
             wheel->setFixedSize(80, 160);
             return {wheel, wheel};
         }},
        {"reading progress",
         [](KitContext& kit, QWidget* parent) -> Focusable {
             HorizontalTextProgressBar::Settings s;
             s.pagesCount = 10;
             s.currentPage = 3;
             s.percent = 30;
             s.onChanged = [](int) {};
             auto* bar = new HorizontalTextProgressBar(kit, s, parent);
             bar->setFixedSize(300, 64);
             // The part that takes the focus is found by its policy here; if there were none, the
             // null target would stop the test at its assertion.
             return {bar, focusableIn(bar)};
         }},
        {"link row",
         [](KitContext& kit, QWidget* parent) -> Focusable {
             auto* row = new ZanthPointedLinkListItem(kit, QStringLiteral("Расчётный листок"), [] {}, parent);
             row->setFixedSize(300, 40);
             return {row, row};
         }},
        {"quick-actions item",
         [](KitContext& kit, QWidget* parent) -> Focusable {
             auto* message = new QLabel(QStringLiteral("Встреча переносится на завтра"));
             // Opaque for the same reason as the card's text: the ring has to show over the
             // message and not under it.
             message->setAutoFillBackground(true);
             ZanthQuickActionsWrap::Settings s;
             ZanthQuickActionData reply;
             reply.title = QStringLiteral("Ответить");
             s.actions = {reply};
             auto* wrap =
                 new ZanthQuickActionsWrap(kit, message, s, {nullptr, nullptr, [] { return true; }}, parent);
             wrap->setFixedSize(260, 50);
             return {wrap, wrap};
         }},
    };
    // Seven controls in two themes make fourteen rounds, each with its own kit and window.
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        for (const RingCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (brightness == Brightness::dark ? ", dark" : ", light"));
            KitContext kit(brightness);
            QWidget window;
            followThemePalette(&window, kit);
            window.resize(400, 260);
            auto* column = new QVBoxLayout(&window);
            auto* field = new QLineEdit;
            column->addWidget(field);
            // Built without a parent; adding the shown part to the column hands it to the window,
            // which deletes it at the end of the round.
            const Focusable control = c.make(kit, nullptr);
            ASSERT_NE(control.target, nullptr);
            column->addWidget(control.shown);
            column->addStretch(1);
            window.show();
            QApplication::setActiveWindow(&window);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            field->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            const QImage plain = control.shown->grab().toImage();

            QTest::keyClick(field, Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), control.target);
            EXPECT_TRUE(FocusRing::shows(control.target));
            // The whole shown part is grabbed, so a ring drawn on or over an inner target is seen
            // too.
            EXPECT_NE(control.shown->grab().toImage(), plain) << "no ring after Tab";

            // Taken once, so the press and the release land on the same point even if the control
            // reacts to the press.
            const QPoint inside = control.target->rect().center();
            QTest::mousePress(control.target, Qt::LeftButton, {}, inside);
            QTest::mouseRelease(control.target, Qt::LeftButton, {}, inside);
            QApplication::processEvents();
            EXPECT_FALSE(FocusRing::shows(control.target)) << "the ring stayed after a click";
            // A ring over children is a widget of its own, found by this object name. It may stay
            // in existence but must be hidden; a control that has none passes with an empty loop.
            for (const QWidget* over : control.target->findChildren<QWidget*>("FocusRingOverChildren"))
                EXPECT_FALSE(over->isVisible());
        }
    }
}

// A link row is reached by Tab and opened by Enter, Return or Space (one press per stroke, however
// long the key is held) and by a screen reader's press; a row without a link is no stop at all.
TEST(KeyPress, ALinkRowOpensByKeyAndByTheReadersActionAndAPlainRowIsNoStop) {
    installKitStyle();
    installKitAccessibility();
    KitContext kit;
    QWidget window;
    followThemePalette(&window, kit);
    window.resize(400, 200);
    auto* column = new QVBoxLayout(&window);
    auto* field = new QLineEdit;
    column->addWidget(field);
    // The null callback is what makes this a row without a link. It stands between the field and
    // the link, so a single Tab reaches the link only by skipping it.
    auto* plain = new ZanthPointedLinkListItem(kit, QStringLiteral("Просто текст"), nullptr);
    column->addWidget(plain);
    int opened = 0;
    auto* link = new ZanthPointedLinkListItem(kit, QStringLiteral("Расчётный листок"), [&opened] { ++opened; });
    column->addWidget(link);
    // A stop after the link: if the link refused the focus, Tab would land here and the assertion
    // would show it.
    auto* after = new QLineEdit;
    column->addWidget(after);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus(Qt::MouseFocusReason);

    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), link) << "the plain row took the focus, or the link did not";
    // The last member is how many times this one stroke opens the link, not a running total.
    struct KeyCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int opens;
    };
    // Enter on the keypad carries KeypadModifier and must still open the link, while Return with
    // Control must not, so a plain "no modifiers" test would be too strict.
    const KeyCase keys[] = {{Qt::Key_Return, Qt::NoModifier, 1},
                            {Qt::Key_Enter, Qt::KeypadModifier, 1},
                            {Qt::Key_Space, Qt::NoModifier, 1},
                            {Qt::Key_Return, Qt::ControlModifier, 0},
                            {Qt::Key_A, Qt::NoModifier, 0}};
    for (const KeyCase& c : keys) {
        const int before = opened;
        // A click is a press and a release; expecting exactly 1 proves that only one of the two
        // opens the link.
        QTest::keyClick(link, c.key, c.modifiers);
        EXPECT_EQ(opened - before, c.opens) << QKeySequence(c.key | c.modifiers).toString().toStdString();
    }
    // The table opened the link three times, so this is 3; the held key must leave it at 3 and the
    // reader's press must make it 4.
    const int before = opened;
    // The final true marks the event as an auto-repeat, which keyClick has no argument for, so the
    // event is built and sent by hand.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(link, &held);
    EXPECT_EQ(opened, before) << "a held key pressed again";

    // Qt owns the interface it returns, so the test does not delete it.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(link);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->role(), QAccessible::Link);
    EXPECT_EQ(reader->text(QAccessible::Name), QStringLiteral("Расчётный листок"));
    QAccessibleActionInterface* actions = reader->actionInterface();
    ASSERT_TRUE(actions);
    // Checked first because first() on an empty list is undefined.
    ASSERT_FALSE(actions->actionNames().isEmpty());
    EXPECT_EQ(actions->actionNames().first(), QAccessibleActionInterface::pressAction());
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened, before + 1);

    QAccessibleInterface* plainReader = QAccessible::queryAccessibleInterface(plain);
    ASSERT_TRUE(plainReader);
    EXPECT_NE(plainReader->role(), QAccessible::Link);
    // Passes both when the row has no action interface and when it has one that does not offer a
    // press.
    EXPECT_FALSE(plainReader->actionInterface() &&
                 plainReader->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The Tab above already skipped this row; the policy check shows that it is no stop from any
    // direction.
    EXPECT_FALSE(plain->focusPolicy() & Qt::TabFocus);
}
