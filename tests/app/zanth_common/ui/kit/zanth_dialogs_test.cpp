// The modal routines and the dialog, sheet and snack bar they show, driven as a person would.

#include "app/zanth_common/services/settings/settings_fixture.h"
#include "common/manual_timers.h"
#include "common/qt_printers.h"
#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/services/link_helpers.h"
#include "zanth_common/ui/kit/dazez_notes_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_scroll_dialog.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_snack_bar.h"
#include "zanth_common/ui/kit/zanth_style.h"
#include "zanth_common/utils/screen_hooks.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVariantAnimation>
#include <gtest/gtest.h>

using namespace zanth;
using namespace testsupport;

namespace {

// A page of black and white stripes that counts the Escapes it gets.
class Page : public QWidget {
public:
    // Stays 0 as long as an open dialog or sheet uses up the Escape itself; any other value means
    // that the key got through to the page.
    int escapes = 0;

protected:
    // Each period is 10 px: black at x 0 to 4, white at 5 to 9. The blur test depends on this when
    // it samples x = 2 and x = 7.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        for (int x = 0; x < width(); x += 10)
            p.fillRect(x, 0, 5, height(), Qt::black);
    }
    // The base handler would ignore the key and let it travel on to the window. It is not called,
    // so keys that arrive here stop here.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape)
            ++escapes;
    }
};

// Sets up a striped page with an overlay host in the same window and replaces the outward calls
// (deep links, external links, copying) with recorders, so tests compare lists instead of opening
// anything.
class Dialogs : public ::testing::Test {
protected:
    Dialogs() {
        window.resize(600, 500);
        page = new Page;
        page->setParent(&window);
        page->setGeometry(window.rect());
        page->setFocusPolicy(Qt::StrongFocus);
        host = new ZanthOverlayHost(kit, &window);
        // Decides which links are internal: those under this address end in pushed, while other
        // web links are asked about first and end in opened.
        links.hooks().internalWebAddress = [] { return QStringLiteral("https://portal.example.org"); };
        links.hooks().pushDeepLink = [this](const QString& link) { pushed.append(link); };
        links.hooks().openExternal = [this](const QUrl& url) {
            opened.append(url.toString());
            return true;
        };
        kit.setCopyToClipboard([this](const QString& text) { copied.append(text); });
        modals = std::make_unique<ZanthModals>(kit, *host, &links);
        // Connects the modals to the screen hooks and the link helpers, which lets helper
        // functions that know nothing of this fixture show dialogs in its window.
        modals->install(helpers::screenHooks(), links.hooks());
        window.show();
        // Focus checks need an active window: QApplication::focusWidget() is null while no window
        // of the program has the keyboard.
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        // The page starts with the focus, so it is the place where an Escape or a returned focus
        // would show up.
        page->setFocus();
    }

    // The hooks are shared beyond this fixture. Left in place, this one would call modals that no
    // longer exist.
    ~Dialogs() override { helpers::screenHooks().showAlertDialog = nullptr; }

    // Lets the slides end and the awaiting routines resume.
    void run() {
        // 400 ms is longer than the 250 ms fade of a snack bar. The order matters too, because a
        // routine that waits for a closing animation can resume only after that animation has
        // ended.
        animations.advanceBy(std::chrono::milliseconds(400));
        settle();
    }

    // Finds the sheet's entries by the prefix of their object names and returns them from top to
    // bottom, so first() is the first action and last() the lowest entry.
    QList<ZanthListTile*> actionEntries() const {
        QList<ZanthListTile*> entries;
        for (auto* tile : window.findChildren<ZanthListTile*>()) {
            if (tile->objectName().startsWith(QStringLiteral("ActionsPopupEntry-")))
                entries.append(tile);
        }
        // findChildren follows the object tree and not the screen. The tops are relative to the
        // parent, so the comparison holds for tiles that share one.
        std::sort(entries.begin(), entries.end(),
                  [](auto* a, auto* b) { return a->geometry().top() < b->geometry().top(); });
        return entries;
    }

    // Sends the key where a keyboard would, to the widget with the focus, and to the window when
    // none has it. A test thus also notices a modal that failed to take the focus.
    void press(Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &window, key);
        run();
    }

    // The order of the members matters: settings uses dir in its initializer, links refers to
    // settings, and modals, declared after links, kit and window, is destroyed before all of them.
    testing_support::ManualTimers timers;
    ManualAnimationDriver animations;
    KitContext kit;
    QWidget window;
    Page* page = nullptr;
    ZanthOverlayHost* host = nullptr;
    QTemporaryDir dir;
    std::shared_ptr<Settings> settings =
        testing_support::makeSettings(dir.filePath("prefs.ini"), std::make_shared<InMemorySecureStore>());
    helpers::LinkHelpers links{*settings};
    std::unique_ptr<ZanthModals> modals;
    QStringList pushed;
    QStringList opened;
    QStringList copied;
};

} // namespace

TEST_F(Dialogs, TheCardIsTheWindowLess48UpTo640AndScrollsWhenTooTall) {
    // 688 is where the two limits meet, 688 - 48 = 640. One pixel less gives 639, and at 1000 the
    // cap holds, where the margin alone would give 952.
    const struct {
        int windowWidth;
        int card;
    } cases[] = {{600, 552}, {687, 639}, {688, 640}, {1000, 640}};
    for (const auto& c : cases) {
        window.resize(c.windowWidth, 500);
        ZanthAlertDialog::Settings settings;
        settings.title = QStringLiteral("Заголовок");
        // 1200 characters without a space, enough to outgrow a window 500 high at each of the
        // widths.
        settings.description = QString(40, QChar('x')).repeated(30);
        settings.confirmText = QStringLiteral("Хорошо");
        auto shown = track(modals->showAlertDialog(settings));
        // Looked up without a run() in between: width, scroll range and focus have to be right as
        // soon as the card shows, not just after its slide.
        auto* dialog = window.findChild<ZanthAlertDialog*>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->width(), c.card) << c.windowWidth;
        EXPECT_EQ(dialog->cardWidth(c.windowWidth), c.card);
        EXPECT_LE(dialog->height(), 500) << "a tall card stays in the window";
        EXPECT_TRUE(dialog->scrollArea()->verticalScrollBar()->maximum() > 0) << "and its content scrolls";
        EXPECT_TRUE(dialog->hasFocus()) << "the dialog takes the focus";
        // Each round must close its dialog, or findChild could return the card of an earlier width
        // in the next one.
        tap(labelled(&window, QStringLiteral("@idModalBtn")));
        run();
        EXPECT_TRUE(shown->done);
    }
}

TEST_F(Dialogs, ButtonsWithoutActionsCloseWithNoneAndTheCloseButtonPrefersCloseThenConfirmThenCancel) {
    // The single button without a confirm action closes: the routine yields none.
    {
        ZanthAlertDialog::Settings settings;
        settings.title = QStringLiteral("Готово");
        settings.confirmText = QStringLiteral("Хорошо");
        auto shown = track(modals->showAlertDialog(settings));
        run();
        // The run() before this rules out a dialog that closes by itself; only the tap below may
        // end the routine.
        EXPECT_FALSE(shown->done);
        tap(labelled(&window, QStringLiteral("@idModalBtn")));
        run();
        ASSERT_TRUE(shown->done);
        // The routine has ended, so the value is there, but it holds an invalid variant: closed
        // without an answer.
        EXPECT_FALSE(shown->value->isValid());
        EXPECT_EQ(host->count(), 0);
    }
    // The close button's choice of action.
    struct Case {
        // Each row sets some of the three actions and names the one the cross should run. With a
        // single button it falls back to confirm, and with two buttons to cancel, even though
        // confirm is set as well.
        AlertFormat format;
        bool close, confirm, cancel;
        const char* expected; // "pop" when none runs
    } cases[] = {
        {AlertFormat::singleButton, true, true, true, "close"},
        {AlertFormat::singleButton, false, true, true, "confirm"},
        {AlertFormat::doubleButton, false, true, true, "cancel"},
        {AlertFormat::doubleButton, false, false, false, "pop"},
    };
    for (const Case& c : cases) {
        QString ran;
        ZanthAlertDialog::Settings settings;
        settings.title = QStringLiteral("Вопрос");
        settings.format = c.format;
        settings.confirmText = QStringLiteral("Да");
        settings.cancelText = QStringLiteral("Нет");
        // An action that is not given stays an empty function, which is what makes the cross move
        // on to its next choice.
        if (c.close)
            settings.onClose = [&ran] { ran = QStringLiteral("close"); };
        if (c.confirm)
            settings.onConfirm = [&ran] { ran = QStringLiteral("confirm"); };
        if (c.cancel)
            settings.onCancel = [&ran] { ran = QStringLiteral("cancel"); };
        auto shown = track(modals->showAlertDialog(settings));
        tap(labelled(&window, QStringLiteral("@idCloseBtn")));
        run();
        EXPECT_EQ(ran.isEmpty() ? QStringLiteral("pop") : ran, QString::fromLatin1(c.expected));
        EXPECT_EQ(shown->done, ran.isEmpty()) << "an action given keeps the dialog open";
        // Rows whose action ran leave their dialog open, so it is closed here before the next row.
        // No events are processed inside the loop, so close() has to lower count() by itself for
        // the loop to end.
        while (host->count() > 0)
            host->routes().back()->close();
        run();
    }
}

// A reader hears the dialog as a dialog of its title, and every stop in it by a name: the cross
// shows no text and its "@id" label is never read, so it is "Закрыть".
TEST_F(Dialogs, AReaderHearsTheDialogByItsTitleAndEveryStopInItByAName) {
    installKitStyle();
    ZanthAlertDialog::Settings settings;
    settings.title = QStringLiteral("Вопрос");
    settings.format = AlertFormat::doubleButton;
    settings.confirmText = QStringLiteral("Да");
    settings.cancelText = QStringLiteral("Нет");
    auto shown = track(modals->showAlertDialog(settings));
    run();
    auto* dialog = window.findChild<ZanthAlertDialog*>();
    ASSERT_TRUE(dialog);
    // Asks for the same interface a screen reader would get, so role and name are checked as they
    // are announced and not as the widget stores them.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(dialog);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->role(), QAccessible::Dialog);
    EXPECT_EQ(read->text(QAccessible::Name), "Вопрос");
    QWidget* close = labelled(&window, QStringLiteral("@idCloseBtn"));
    ASSERT_TRUE(close);
    QStringList names;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        // Tests the bit rather than equality, because StrongFocus contains TabFocus as well.
        // Hidden widgets are passed over, since Tab does not stop at them.
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(dialog))
            continue;
        QAccessibleInterface* stop = QAccessible::queryAccessibleInterface(w);
        ASSERT_TRUE(stop);
        EXPECT_EQ(stop->role(), QAccessible::Button) << w->objectName().toStdString();
        names << stop->text(QAccessible::Name);
    }
    // Sorted so that the comparison does not depend on the order of the widget tree. The list is
    // compared as a whole, so an extra or unnamed stop would fail it too.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Да"), QStringLiteral("Закрыть"), QStringLiteral("Нет")}));
    while (host->count() > 0)
        host->routes().back()->close();
    run();
}

TEST_F(Dialogs, EscapeRunsTheCloseActionOnceAndGoesNoFurtherWithoutOneTheLayerCloses) {
    int closes = 0;
    ZanthAlertDialog::Settings settings;
    settings.title = QStringLiteral("Внимание!");
    settings.confirmText = QStringLiteral("Хорошо");
    // A given close action replaces the closing, so it has to pop the dialog itself; without
    // modalPop the routine would not end.
    settings.onClose = [&] {
        ++closes;
        modalPop(kit, window.findChild<ZanthAlertDialog*>());
    };
    auto shown = track(modals->showAlertDialog(settings));
    run();
    press(Qt::Key_Escape);
    // Both the dialog and the layer around it can react to Escape. Exactly 1 shows that the key
    // was handled once, and the page's count that it went no further.
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(shown->done);
    EXPECT_EQ(page->escapes, 0) << "the page beneath stays";
    EXPECT_TRUE(page->isVisible());

    // The same settings with the action cleared: the dialog has nothing to run now, and closing is
    // left to the layer.
    settings.onClose = nullptr;
    auto second = track(modals->showAlertDialog(settings));
    run();
    press(Qt::Key_Escape);
    EXPECT_TRUE(second->done) << "the layer's own Escape closes a dialog without a close action";
    EXPECT_EQ(page->escapes, 0);
}

TEST_F(Dialogs, TheBackdropIsBlurredExceptInTheOptimizedMode) {
    for (const bool optimized : {false, true}) {
        // Set before the dialog is shown, so that its backdrop is built in the mode under test.
        kit.setOptimizedGraphics(optimized);
        ZanthAlertDialog::Settings settings;
        settings.title = QStringLiteral("Т");
        settings.confirmText = QStringLiteral("Хорошо");
        auto shown = track(modals->showAlertDialog(settings));
        run();
        const QImage picture = window.grab().toImage();
        // A corner far from the card: across a black and a white stripe.
        const int black = qRed(picture.pixel(2, 5));
        const int white = qRed(picture.pixel(7, 5));
        // The barrier may darken both stripes, so their difference is compared and not their
        // values: it stays above 40 when the page shows through and falls below 12 when blurred.
        if (optimized)
            EXPECT_GT(white - black, 40) << "the page's own pixels under the barrier";
        else
            EXPECT_LT(std::abs(white - black), 12) << "sigma 10 evens out 5 px stripes";
        tap(labelled(&window, QStringLiteral("@idModalBtn")));
        run();
    }
}

TEST_F(Dialogs, TheBackdropDecorationCoversTheWindowUnderTheCard) {
    kit.setOptimizedGraphics(true); // no blur: the decoration's own colour
    for (const bool decorated : {true, false}) {
        ZanthAlertDialog::Settings settings;
        settings.title = QStringLiteral("Т");
        settings.confirmText = QStringLiteral("Хорошо");
        // The second round, without a decoration, is the control: it shows that the blue of the
        // first comes from the decoration and not from the barrier.
        if (decorated) {
            Decoration confetti;
            confetti.fill = QColor(0, 0, 255);
            settings.backdropDecoration = confetti;
        }
        auto shown = track(modals->showAlertDialog(settings));
        run();
        const QImage picture = window.grab().toImage();
        const QColor corner = picture.pixelColor(2, 5);
        // The centre lies on the card, which has to be painted over the decoration; the corner at
        // (2, 5) is outside it.
        const QColor centre = picture.pixelColor(window.width() / 2, window.height() / 2);
        if (decorated) {
            EXPECT_EQ(corner, QColor(0, 0, 255)) << "over the barrier";
            EXPECT_NE(centre, QColor(0, 0, 255)) << "under the card";
        } else {
            // Pure blue has a difference of 255 between blue and red, while a grey has 0, so this
            // tells the decoration from a darkened stripe.
            EXPECT_NE(corner.blue() - corner.red(), 255);
        }
        tap(labelled(&window, QStringLiteral("@idModalBtn")));
        run();
    }
}

TEST_F(Dialogs, TheBackdropPictureFitsTheWindowAtTheTopAndLeavesTheRestAlone) {
    kit.setOptimizedGraphics(true);
    // Opens a dialog, grabs the window with the card's rectangle, and closes it again. Run with
    // and without a picture, it gives two images whose differences come from the picture alone.
    const auto shot = [this](const QString& picture) {
        ZanthAlertDialog::Settings settings;
        settings.title = QStringLiteral("Т");
        settings.confirmText = QStringLiteral("Хорошо");
        settings.backdropPicture = picture;
        auto shown = track(modals->showAlertDialog(settings));
        run();
        auto* card = window.findChild<ZanthAlertDialog*>();
        // Mapped into window coordinates, as the grabbed image is indexed by them.
        const QRect cardRect = card ? QRect(card->mapTo(&window, QPoint()), card->size()) : QRect();
        const QImage image = window.grab().toImage();
        tap(labelled(&window, QStringLiteral("@idModalBtn")));
        run();
        return std::pair{image, cardRect};
    };
    const QString confetti = QStringLiteral("packages/zanth_common/assets/images/your_ideas/confetti.png");
    // The setting takes the asset's path without the resource prefix. Here the file is read
    // directly, just to learn its proportions.
    const QImage source(QStringLiteral(":/") + confetti);
    ASSERT_FALSE(source.isNull());
    const auto [plain, card] = shot(QString());
    const auto [decorated, sameCard] = shot(confetti);
    // The same card rectangle in both shots is a precondition of the comparison below, which masks
    // out one rectangle for the two images.
    ASSERT_EQ(card, sameCard);
    // Contained: the full width, the picture's own proportions.
    const int band = qRound(window.width() * double(source.height()) / source.width());
    // Counts pixels that differ between the two shots, leaving out the card, which hides the
    // picture. Two rows of tolerance under the band absorb rounding and smoothing at its lower
    // edge.
    int inBand = 0, below = 0;
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x)
            if (!card.contains(x, y) && plain.pixel(x, y) != decorated.pixel(x, y))
                ++(y < band + 2 ? inBand : below);
    EXPECT_GT(inBand, 200) << "confetti over the barrier at the top";
    EXPECT_EQ(below, 0) << "drawn once, not repeated down the window";
    // Compared with the plain shot pixel by pixel, so even a placeholder for the missing file
    // would fail.
    EXPECT_EQ(shot(QStringLiteral("packages/zanth_common/assets/images/none.png")).first, plain)
        << "a missing picture draws nothing";
}

TEST_F(Dialogs, TheFailureDialogShowsTheErrorAndACopyableRequestId) {
    auto shown = track(modals->showAlertDialog(
        modals->failureDialog(QStringLiteral("Сервер недоступен"), QStringLiteral("req-42"))));
    run();
    // labelled() gives a plain widget, so the cast relies on this label belonging to a TextView.
    EXPECT_EQ(static_cast<TextView*>(labelled(&window, "@idModalTitle"))->text(),
              QStringLiteral("Произошла ошибка"));
    EXPECT_EQ(static_cast<TextView*>(labelled(&window, "@idModalDescription"))->text(),
              QStringLiteral("Сервер недоступен"));
    QWidget* requestId = labelled(&window, QStringLiteral("x-request-id"));
    ASSERT_TRUE(requestId);
    // Tapping the identifier copies it and leaves the dialog open: the button further down still
    // has to be there to end the routine.
    tap(requestId);
    EXPECT_EQ(copied, QStringList{QStringLiteral("req-42")});
    EXPECT_FALSE(textsShowing(&window, QStringLiteral("Хорошо")).isEmpty());
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    run();
    EXPECT_TRUE(shown->done);
}

TEST_F(Dialogs, TheScreenHookShowsTheRequestedDialogAndCompletesWhenItCloses) {
    // The helper is given neither window nor modals. It reaches this window through the hook that
    // the fixture's constructor installed.
    auto shown = trackVoid(helpers::showUnderConstruction());
    run();
    auto* dialog = window.findChild<ZanthAlertDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->settings().title, helpers::underConstructionDialog().title);
    EXPECT_FALSE(shown->done);
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    run();
    EXPECT_TRUE(shown->done);
}

TEST_F(Dialogs, TheActionsSheetEndsWithARedCancelAndRunsAnEntryAfterClosing) {
    QStringList ran;
    // -1 means that the action did not run at all, 0 that the sheet was closed by then and 1 that
    // it was still open.
    int openWhenRun = -1;
    QList<ActionData> actions{
        {[&] {
             ran.append("edit");
             // A route that is still listed but no longer open counts as closed too, so the check
             // does not depend on when the host drops it.
             openWhenRun = host->routes().empty() ? 0 : (host->routes().back()->isOpen() ? 1 : 0);
         },
         QStringLiteral("Изменить"), std::nullopt, std::nullopt, std::nullopt},
        {nullptr, QStringLiteral("Удалить"), QColor(Qt::red), std::nullopt, std::nullopt}};
    auto shown = trackVoid(modals->showActionsPopup(actions));
    run();
    auto entries = actionEntries();
    // Two given actions and the cancel entry that the sheet adds by itself.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries.last()->valueView()->text(), QStringLiteral("Отмена"));
    EXPECT_EQ(entries.last()->valueView()->style().colour, QColor::fromRgba(0xFFF23030));
    tap(entries.first());
    run();
    EXPECT_EQ(ran, QStringList{"edit"});
    EXPECT_EQ(openWhenRun, 0) << "the sheet closed before the action ran";
    EXPECT_TRUE(shown->done);

    // "Отмена" only closes; without the critical entry only the given actions show.
    auto again = trackVoid(modals->showActionsPopup(actions));
    run();
    tap(actionEntries().last());
    run();
    EXPECT_TRUE(again->done);
    EXPECT_EQ(ran, QStringList{"edit"});
    ZanthModals::ActionsOptions noCritical;
    noCritical.hasCritical = false;
    auto third = trackVoid(modals->showActionsPopup(actions, noCritical));
    run();
    EXPECT_EQ(actionEntries().size(), 2);
    press(Qt::Key_Escape);
    EXPECT_TRUE(third->done) << "Escape closes a sheet without a value";
    EXPECT_EQ(page->escapes, 0);
}

TEST_F(Dialogs, OpeningAnExternalLinkAsksFirstAndAnInternalOneOpensDirectly) {
    const QString external = QStringLiteral("https://example.com/page");
    // "Перейти" opens it; the sheet closes.
    auto shown = trackVoid(modals->showLinkActions(external));
    run();
    tapText(&window, QStringLiteral("Открыть"));
    run();
    auto* dialog = window.findChild<ZanthAlertDialog*>();
    ASSERT_TRUE(dialog);
    // The question names just the host, in capitals and without the path, so the user sees where
    // the link leads.
    EXPECT_EQ(dialog->descriptionView()->text(),
              QStringLiteral("Вы уверенны, что хотите выполнить переход на внешний ресурс «EXAMPLE.COM»?"));
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    run();
    EXPECT_EQ(opened, QStringList{external});
    EXPECT_TRUE(shown->done);
    // Both layers are gone, the question and the sheet it was asked from, and not just the upper
    // one.
    EXPECT_EQ(host->count(), 0);

    // "Отмена" does not; the sheet closes all the same.
    auto declined = trackVoid(modals->showLinkActions(external));
    run();
    tapText(&window, QStringLiteral("Открыть"));
    run();
    tap(labelled(&window, QStringLiteral("@idCancelBtn")));
    run();
    // Still the single entry from the first part: declining adds nothing, yet the sheet's routine
    // ends as it did there.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(declined->done);

    // An internal link opens without the dialog.
    auto internal = trackVoid(modals->showLinkActions(QStringLiteral("https://portal.example.org/news/1")));
    run();
    tapText(&window, QStringLiteral("Открыть"));
    run();
    EXPECT_FALSE(window.findChild<ZanthAlertDialog*>());
    // It arrives at the deep-link hook with its full address and without a question.
    EXPECT_EQ(pushed, QStringList{QStringLiteral("https://portal.example.org/news/1")});
    EXPECT_TRUE(internal->done);

    // The page's own link: only the link and "Скопировать ссылку".
    modals->equalsToCurrentLocation = [](const QString&) { return true; };
    // The check for the current page was set after the earlier sheets, so it has to be asked anew
    // for each sheet that opens.
    auto current = trackVoid(modals->showLinkActions(external));
    run();
    EXPECT_TRUE(textsShowing(&window, QStringLiteral("Открыть")).isEmpty());
    EXPECT_FALSE(textsShowing(&window, QStringLiteral("Скопировать ссылку")).isEmpty());
}

// A link the program will not open is offered for copying only: "Открыть" would ask to go to
// "«»" and then do nothing.
TEST_F(Dialogs, ALinkThatCannotBeOpenedIsOfferedForCopyingOnly) {
    // The second row has leading blanks and mixed case, so the scheme must be recognised in spite
    // of both. mailto and tel belong with the links that can be opened, although they are not web
    // pages.
    const struct {
        QString link;
        bool openable;
    } links[] = {
        {QStringLiteral("javascript:alert(document.cookie)"), false},
        {QStringLiteral("  JavaScript:void(0)"), false},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("data:text/html,<b>x</b>"), false},
        {QStringLiteral("not a link at all"), false},
        {QStringLiteral("mailto:hr@example.com"), true},
        {QStringLiteral("tel:+74951234567"), true},
        {QStringLiteral("http://example.com/a"), true},
    };
    for (const auto& row : links) {
        auto shown = trackVoid(modals->showLinkActions(row.link));
        run();
        EXPECT_EQ(!textsShowing(&window, QStringLiteral("Открыть")).isEmpty(), row.openable) << row.link.toStdString();
        EXPECT_FALSE(textsShowing(&window, QStringLiteral("Скопировать ссылку")).isEmpty()) << row.link.toStdString();
        tapText(&window, QStringLiteral("Скопировать ссылку"));
        run();
        EXPECT_TRUE(shown->done) << row.link.toStdString();
        // The link goes to the system clipboard exactly as given, with the leading blanks of the
        // second row kept, and not to the recorder that receives a request id.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), row.link) << row.link.toStdString();
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Dialogs, CopyingShowsTheConfirmationForTwoSecondsAndANewSnackBarReplacesItAtOnce) {
    auto shown = trackVoid(modals->showLinkActions(QStringLiteral("https://example.com/a")));
    run();
    tapText(&window, QStringLiteral("Скопировать ссылку"));
    run();
    EXPECT_TRUE(shown->done);
    ZanthSnackBar* bar = modals->currentSnackBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->textView()->text(), QStringLiteral("Скопировано в буфер обмена"));
    EXPECT_EQ(bar->textView()->objectName(), QStringLiteral("@idGreyModalTitle"));
    // In the window of 500 the bar ends at 500 - 4 - 16 = 480.
    EXPECT_EQ(bar->bar()->mapTo(&window, QPoint(0, bar->bar()->height())).y(), window.height() - 4 - 16)
        << "16 above the window's bottom, within the bar's own 4";
    // 1990 and then 20 more put the two checks on either side of 2000 ms. run() moves just the
    // animations, so it adds nothing to this time.
    timers.advance(std::chrono::milliseconds(1990));
    run();
    EXPECT_TRUE(modals->currentSnackBar());
    timers.advance(std::chrono::milliseconds(20));
    run();
    EXPECT_FALSE(modals->currentSnackBar()) << "gone after 2 s";

    modals->showZanthSnackBar(QStringLiteral("первый"));
    // A QPointer, because the replaced bar may be deleted at any point after this; it then reads
    // as null instead of dangling.
    QPointer<ZanthSnackBar> first = modals->currentSnackBar();
    modals->showZanthSnackBar(QStringLiteral("второй"));
    run();
    EXPECT_TRUE(!first || !first->isVisible()) << "the first went at once";
    EXPECT_EQ(modals->currentSnackBar()->textView()->text(), QStringLiteral("второй"));
    // Counts the visible bars rather than the existing ones, as a replaced bar can still wait for
    // its deletion.
    int shownBars = 0;
    for (auto* each : window.findChildren<ZanthSnackBar*>())
        shownBars += each->isVisible() ? 1 : 0;
    EXPECT_EQ(shownBars, 1);
}

// Shown and hidden, a snack bar fades over 250 ms; the optimized mode shows and hides it at once.
TEST_F(Dialogs, ASnackBarFadesInAndOutUnlessInTheOptimizedMode) {
    // Keeps the animation clock running, so that the fade out starts at the manual present.
    QVariantAnimation idle;
    // The values are of no interest; the loop count of -1 is what matters, since it makes this
    // animation run until the test ends.
    idle.setStartValue(0.0);
    idle.setEndValue(1.0);
    idle.setDuration(1000);
    idle.setLoopCount(-1);
    idle.start();
    for (const bool optimized : {false, true}) {
        SCOPED_TRACE(optimized);
        kit.setOptimizedGraphics(optimized);
        modals->showZanthSnackBar(QStringLiteral("Сохранено"));
        // Held as a shared pointer so that the opacity can still be read after the modals have let
        // go of the bar.
        const std::shared_ptr<OverlayRoute> route = host->routes().back();
        QPointer<ZanthSnackBar> bar = modals->currentSnackBar();
        ASSERT_TRUE(bar);
        if (optimized) {
            EXPECT_EQ(route->opacity(), 1.0);
        } else {
            // After 60 of 250 ms the fade is about a quarter through. The wide bounds leave room
            // for its easing curve, and 200 more, 260 in all, bring it to the end.
            EXPECT_LT(route->opacity(), 0.05);
            animations.advanceBy(std::chrono::milliseconds(60));
            EXPECT_GT(route->opacity(), 0.2);
            EXPECT_LT(route->opacity(), 0.9);
            animations.advanceBy(std::chrono::milliseconds(200));
            EXPECT_EQ(route->opacity(), 1.0);
        }
        // Ends the bar's time without moving the animation clock. settle() is used instead of
        // run() here because run() would play the whole fade out at once.
        timers.advance(std::chrono::seconds(4)); // past its 3 s
        settle();
        // The bar stops being the current one as soon as its fade out begins, although the widget
        // itself remains visible for a while longer.
        EXPECT_FALSE(modals->currentSnackBar()) << "going at the end of its time";
        if (!optimized) {
            // 120 of 250 ms is about the middle of the fade out; the 200 after it pass the end.
            animations.advanceBy(std::chrono::milliseconds(120));
            EXPECT_TRUE(bar && bar->isVisible()) << "still fading out";
            EXPECT_LT(route->opacity(), 0.9);
        }
        animations.advanceBy(std::chrono::milliseconds(200));
        settle();
        EXPECT_TRUE(!bar || !bar->isVisible());
        EXPECT_EQ(host->count(), 0);
    }
}

TEST_F(Dialogs, ASnackBarShowsAtMost15LinesAndItsCloseButtonRemovesItBeforeItsTime) {
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines.append(QStringLiteral("строка %1").arg(i));
    ZanthModals::SnackBarOptions options;
    options.showCloseButton = true;
    options.delay = SnackbarDuration::debugMode;
    modals->showZanthSnackBar(lines.join('\n'), options);
    run();
    ZanthSnackBar* bar = modals->currentSnackBar();
    ASSERT_TRUE(bar);
    // shownText() is what is left after the cut, 15 of the 100 lines given. The height check after
    // it makes sure that even this fits the window.
    EXPECT_EQ(bar->textView()->shownText().split('\n').size(), 15);
    EXPECT_LT(bar->height(), window.height());
    tap(bar->closeButton());
    run();
    // The timers have not been advanced, so only the button can have removed the bar.
    EXPECT_FALSE(modals->currentSnackBar());
}

// A drag down the bar past a small distance takes it away as its close button does, and is not a
// tap; a shorter one is a tap (which also takes the bar away).
TEST_F(Dialogs, ASnackBarSwipedDownGoesWithoutItsTapAndAShortDragIsATap) {
    // Far past the limit, just past it, and well below it. The bar goes in each case, so the
    // number of taps is what tells a swipe from a tap.
    const struct {
        int dragged;
        bool gone;
        int taps;
    } cases[] = {{60, true, 0}, {ZanthSnackBar::kSwipeDismiss + 2, true, 0}, {4, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dragged);
        int taps = 0;
        ZanthModals::SnackBarOptions options;
        options.onPressed = [&taps] { ++taps; };
        options.delay = SnackbarDuration::debugMode;
        modals->showZanthSnackBar(QStringLiteral("Сохранено"), options);
        run();
        ZanthSnackBar* bar = modals->currentSnackBar();
        ASSERT_TRUE(bar);
        QWidget* surface = bar->bar();
        const QPoint from = surface->rect().center();
        QTest::mousePress(surface, Qt::LeftButton, {}, from);
        // Built by hand so that the move carries the left button as held: a move has no button of
        // its own, and without the held one it would not be a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(0, c.dragged)),
                         QPointF(surface->mapToGlobal(from + QPoint(0, c.dragged))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &move);
        QApplication::processEvents(); // the layout follows
        if (c.dragged > ZanthSnackBar::kSwipeDismiss) {
            // The right-hand side is the top of the bar at rest, so a larger y means that it has
            // moved down with the pointer before the release.
            EXPECT_GT(surface->mapTo(&window, QPoint()).y(), window.height() - 4 - 16 - surface->height())
                << "the bar follows the finger down";
        }
        QTest::mouseRelease(surface, Qt::LeftButton, {}, from + QPoint(0, c.dragged));
        run();
        EXPECT_EQ(modals->currentSnackBar() == nullptr, c.gone);
        EXPECT_EQ(taps, c.taps);
        // Leaves no current bar for the next row, even if a failed check above means that the drag
        // did not remove it.
        modals->removeCurrentSnackBar();
        run();
    }
}

// Over a page shown with the main menu the window asks for the menu's bottom padding; elsewhere
// the bar keeps 16 above the window's bottom edge.
TEST_F(Dialogs, ASnackBarKeepsTheDistanceTheWindowAsksForAbove16Otherwise) {
    std::optional<int> asked;
    // The function refers to asked and is read when a bar is placed, so changing the variable
    // before each bar is enough. An empty value stands for no wish, which gives 16.
    modals->setSnackBottomDistance([&asked] { return asked; });
    for (const std::optional<int> distance : {std::optional<int>(), std::optional<int>(88)}) {
        asked = distance;
        modals->showZanthSnackBar(QStringLiteral("Скопировано"));
        run();
        ZanthSnackBar* bar = modals->currentSnackBar();
        ASSERT_TRUE(bar);
        // With 88 asked for the bar ends at 500 - 4 - 88 = 408; without a wish it ends at 480.
        EXPECT_EQ(bar->bar()->mapTo(&window, QPoint(0, bar->bar()->height())).y(),
                  window.height() - 4 - distance.value_or(16));
        modals->removeCurrentSnackBar();
        run();
    }
}

// A snack bar is a notice: the field the user types into keeps the keys when one shows up, while
// it shows, when it is tapped and when it goes, whatever kind of bar it is.
TEST_F(Dialogs, ASnackBarNeverTakesTheKeysFromTheFieldBeingTypedIn) {
    auto* field = new QLineEdit(page);
    field->setGeometry(20, 20, 300, 40);
    field->show();
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), field);
    // Types into whichever widget has the focus and not into the field directly; otherwise a bar
    // that took the focus would go unnoticed. A failed ASSERT leaves just this lambda, and the
    // text comparison after it then fails too.
    const auto typeInto = [](const QString& text) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        QTest::keyClicks(focused, text);
    };
    // Each kind of bar is shown through its own function, because a close button and a tap action
    // are the parts that could draw the focus to themselves.
    const struct {
        const char* name;
        std::function<void()> show;
    } cases[] = {
        {"plain", [this] { modals->showZanthSnackBar(QStringLiteral("Сохранено")); }},
        {"error with its close button and a tap action",
         [this] {
             ZanthModals::SnackBarOptions options;
             options.delay = SnackbarDuration::debugMode;
             options.showCloseButton = true;
             options.onPressed = [] {};
             modals->showZanthSnackBar(QStringLiteral("Вы превысили допустимое количество попыток"), options);
         }},
        {"success", [this] { modals->showZanthSuccessSnackBar(QStringLiteral("Готово")); }},
    };
    // Grows over all rounds, as the field is not cleared: "abc" after the first and "abcabc" after
    // the second. One lost key would therefore show in the following rounds as well.
    QString typed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        ASSERT_TRUE(modals->currentSnackBar());
        // Checked before run(), so a bar that grabs the focus on showing and returns it later
        // would be caught.
        EXPECT_EQ(QApplication::focusWidget(), field) << "as it shows";
        run();
        typeInto(QStringLiteral("ab"));
        typed += QStringLiteral("ab");
        EXPECT_EQ(field->text(), typed) << "while it shows";
        ZanthSnackBar* bar = modals->currentSnackBar();
        ASSERT_TRUE(bar);
        // Near the left edge and halfway down, so the click lands on the bar itself.
        QTest::mouseClick(bar->bar(), Qt::LeftButton, {}, QPoint(8, bar->bar()->height() / 2));
        run();
        EXPECT_EQ(QApplication::focusWidget(), field) << "tapped";
        // Takes away a bar that the tap may have left, so that each round also covers typing after
        // it is gone.
        modals->removeCurrentSnackBar();
        run();
        typeInto(QStringLiteral("c"));
        typed += QStringLiteral("c");
        EXPECT_EQ(QApplication::focusWidget(), field) << "gone";
        EXPECT_EQ(field->text(), typed);
    }
}

TEST_F(Dialogs, TheNotesPasswordDialogNamesTheAppAndOpensTheEntryPageOnlyFromItsButton) {
    // The same dialog twice: the first round leaves through its button and must open the entry
    // page once, the second leaves through the cross and must not open it.
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        int entries = 0;
        // Read inside the callback, as the count after the test's own run() would be 0 in any
        // order. -1 means that the callback did not run.
        int routesWhenOpened = -1;
        auto shown = trackVoid(DazezNotesAlertDialog::showEnterPassword(*modals, kit, QStringLiteral("Портал"),
                                                                        [&] {
                                                                            ++entries;
                                                                            routesWhenOpened = host->count();
                                                                        }));
        run();
        auto* dialog = window.findChild<ZanthAlertDialog*>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(static_cast<TextView*>(labelled(&window, "@idModalTitle"))->text(),
                  QStringLiteral("Введите пароль для Dazez Notes"));
        EXPECT_EQ(static_cast<TextView*>(labelled(&window, "@idModalDescription"))->text(),
                  QStringLiteral("Для корректной работы календаря в приложении «Портал» необходимо ввести пароль "
                                 "от вашего аккаунта в корпоративном Dazez Notes."));
        EXPECT_FALSE(textsShowing(&window, QStringLiteral("Ввести пароль")).isEmpty());
        EXPECT_TRUE(textsShowing(&window, QStringLiteral("Отмена")).isEmpty()) << "one button only";
        ASSERT_TRUE(dialog->picture());
        EXPECT_EQ(dialog->picture()->size(), QSize(72, 72));
        // The loaded state shows that the picture was really found, which its size of 72 by 72
        // does not, since that could be reserved for a missing one.
        EXPECT_EQ(dialog->picture()->state(), UIImageView::State::loaded) << "the logo is an asset we ship";
        EXPECT_EQ(dialog->settings().customImage->rounded, false);
        tap(labelled(&window, confirm ? QStringLiteral("@idModalBtn") : QStringLiteral("@idCloseBtn")));
        run();
        EXPECT_TRUE(shown->done);
        EXPECT_EQ(host->count(), 0);
        EXPECT_EQ(entries, confirm ? 1 : 0);
        if (confirm) {
            EXPECT_EQ(routesWhenOpened, 0) << "the dialog is gone before the page opens";
        }
    }
}

TEST_F(Dialogs, TheScrollDialogClosesOnItsStripsAndAroundTheListButNotOnAChild) {
    auto* child = new QWidget;
    child->setFixedHeight(80);
    auto shown = track(modals->showScrollDialog({child}));
    run();
    auto* dialog = window.findChild<ZanthScrollDialog*>();
    ASSERT_TRUE(dialog);
    // Without a position the click lands in the middle of the child, well inside the list.
    QTest::mouseClick(child, Qt::LeftButton);
    run();
    EXPECT_FALSE(shown->done) << "a child does not close it";
    // The same dialog is still in use here: the click on the child must have left it open for the
    // strip to close it.
    QTest::mouseClick(dialog->bottomStrip(), Qt::LeftButton);
    run();
    EXPECT_TRUE(shown->done);

    auto again = track(modals->showScrollDialog({new QWidget}));
    run();
    // The dialog widget reaches beyond its list, so a point near its corner belongs to the
    // surroundings and closes it.
    QTest::mouseClick(window.findChild<ZanthScrollDialog*>(), Qt::LeftButton, {}, QPoint(5, 5));
    run();
    EXPECT_TRUE(again->done) << "the barrier around it";
}

// A dialog closed in the turn it showed in (a tap or a key already waiting) gives the focus back
// to the field that had it, and takes none of it again after it went.
TEST_F(Dialogs, ADialogClosedAsItShowsLeavesTheFocusWhereItGaveItBack) {
    auto* field = new QLineEdit(page);
    field->setGeometry(20, 20, 300, 40);
    field->show();
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), field);
    ZanthAlertDialog::Settings settings;
    settings.title = QStringLiteral("Не удалось отправить сообщение");
    settings.confirmText = QStringLiteral("Хорошо");
    auto shown = track(modals->showAlertDialog(settings));
    // No events have been processed since the dialog was asked for, so anything its showing has
    // put off until the next turn is still waiting.
    ASSERT_EQ(host->count(), 1);
    host->routes().back()->close();
    // Now the postponed work runs, after the route was closed. A request for the focus left over
    // from showing would take it from the field at this point.
    run();
    EXPECT_TRUE(shown->done);
    EXPECT_EQ(QApplication::focusWidget(), field)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
}
