// The messenger's dialogs: their texts, what each way of closing them returns, and the room-link
// sheet's QR code and copy.

#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/clock.h"
#include "app/zanth_common/stores/fake_audio_player.h"
#include "common/run_sync.h"
#include "zanth_media/pickers/zanth_image_picker_dialog.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_messenger/ui/dialogs/messenger_dialogs.h"
#include "zanth_messenger/ui/player/zanth_music_player.h"
#include "zanth_messenger/ui/users/read_users_popup.h"

#include <QApplication>
#include <QKeyEvent>
#include <QImage>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zanth;
using namespace zanth::messenger;
using namespace testsupport;

namespace {

// A real window with an overlay host, where animations move only by hand. A test starts a routine
// through track or trackVoid, calls run so that the dialog finishes opening, acts on it and calls
// run again; the tracked handle's done flag then tells whether the routine has ended.
class MessengerDialogsView : public ::testing::Test {
protected:
    MessengerDialogsView() {
        window.resize(1000, 700);
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        // Copied texts land in a list of the fixture, so tests neither read nor change the system
        // clipboard.
        kit.setCopyToClipboard([this](const QString& text) { copied << text; });
        window.show();
    }
    // Holds pointers into the fixture and only what every dialog here needs; a test adds the card
    // callback or the media store itself.
    MessengerDialogsContext context() {
        MessengerDialogsContext c;
        c.kit = &kit;
        c.modals = modals.get();
        return c;
    }
    // Nothing opens or closes by itself under the manual driver, so this has to follow each action
    // before its effect is checked.
    void run() {
        animations.advanceBy(std::chrono::milliseconds(400));
        settle();
    }

    // The order of the members matters: they go in reverse, so the modals are destroyed while the
    // host they refer to still lives with the window, and the animation driver outlasts the
    // widgets.
    ManualAnimationDriver animations;
    KitContext kit;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    QStringList copied;
};

} // namespace

TEST_F(MessengerDialogsView, EachConfirmationIsTrueOnlyForItsMainButtonAndOnlyDeleteMessageHearsEscape) {
    using Routine = std::function<QCoro::Task<bool>(MessengerDialogsContext)>;
    struct Case {
        const char* name;
        Routine routine;
        const char* title;
        const char* confirm;
        bool escapeCloses;
    };
    // Each of the five routines is closed in each of the five ways below, which makes 25 dialogs.
    // The two forward entries wrap one routine, since it takes an extra flag for one or several
    // messages.
    const Case cases[] = {
        {"deleteMessage", &MessengerDialogs::deleteMessage, "Удаление сообщения", "Да", true},
        {"dismissCreatePoll", &MessengerDialogs::dismissCreatePoll, "Отменить создание опроса?", "Да, отменить",
         false},
        {"stopPollDialog", &MessengerDialogs::stopPollDialog, "Завершить опрос?", "Завершить", false},
        {"forward one", [](MessengerDialogsContext c) { return MessengerDialogs::forwardMessages(c, false); },
         "Переслать сообщение", "Переслать", false},
        {"forward several", [](MessengerDialogsContext c) { return MessengerDialogs::forwardMessages(c, true); },
         "Переслать сообщения", "Переслать", false},
    };
    // The trace prints the number of the way, counted from 0: "deleteMessage 3" is the deletion
    // dialog closed with Escape.
    enum class Way { confirm, cancel, cross, escape, outside };
    for (const Case& c : cases) {
        for (const Way way : {Way::confirm, Way::cancel, Way::cross, Way::escape, Way::outside}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(int(way)));
            auto shown = track(c.routine(context()));
            run();
            // The routine must still be waiting for an answer; one that ended at once would make
            // the steps below act on no dialog.
            ASSERT_FALSE(shown->done);
            const QString title = QString::fromUtf8(c.title);
            EXPECT_FALSE(textsShowing(&window, title).isEmpty());
            switch (way) {
            case Way::confirm:
                tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
                break;
            case Way::cancel:
                tap(labelled(&window, QStringLiteral("@idCancelBtn")));
                break;
            case Way::cross:
                tap(labelled(&window, QStringLiteral("@idCloseBtn")));
                break;
            case Way::escape: {
                // The key goes to the focused widget, as from a keyboard, or to the window when
                // nothing has the focus.
                QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
                QTest::keyClick(focus, Qt::Key_Escape);
                // Where Escape is ignored, the dialog is first seen to stay and then cancelled, so
                // that the shared checks below find a finished routine and the next round starts
                // without a leftover dialog.
                if (!c.escapeCloses) {
                    run();
                    EXPECT_FALSE(shown->done) << "Escape leaves the dialog alone";
                    tap(labelled(&window, QStringLiteral("@idCancelBtn")));
                }
                break;
            }
            case Way::outside: {
                // The click goes to the widget around the dialog, near its corner, because a click
                // on the dialog itself would not count as outside.
                auto* dialog = window.findChild<ZanthAlertDialog*>();
                ASSERT_NE(dialog, nullptr);
                QTest::mouseClick(dialog->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
                break;
            }
            }
            run();
            // Has to stop the test on failure: the value read on the next line exists only once
            // the routine is done.
            ASSERT_TRUE(shown->done);
            // One way out of five gives true. Cancel, the cross, Escape and a click outside all
            // give false, so a caller cannot tell them apart.
            EXPECT_EQ(*shown->value, way == Way::confirm);
        }
    }
}

// Checks the text builders directly, without opening a dialog.
TEST_F(MessengerDialogsView, TheTextsOfTheNoticesAndTheForwardNoun) {
    struct Case {
        MessengerDialogs::Confirmation texts;
        const char* title;
        const char* text;
        bool hasCancel;
    };
    // The poll error takes the reason first and the question second, but shows them the other way
    // round: the question "Когда обед?" ends the title, and the reason "сбой" is the whole text.
    const Case cases[] = {
        {MessengerDialogs::inviteLinkIsExpiredOrWrongTexts(), "Ссылка неактуальна или некорректна",
         "Невозможно присоединиться к каналу или группе", false},
        {MessengerDialogs::deleteIsNotPossibleTexts(), "Внимание", "У вас недостаточно прав для удаления", false},
        {MessengerDialogs::forwardMessagesTexts(true), "Переслать сообщения",
         "Вы действительно хотите переслать сообщения?", true},
        {MessengerDialogs::forwardMessagesTexts(false), "Переслать сообщение",
         "Вы действительно хотите переслать сообщение?", true},
        {MessengerDialogs::pollStopErrorTexts("сбой", "Когда обед?"), "Не удалось остановить опрос: Когда обед?",
         "сбой", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.texts.title, QString::fromUtf8(c.title));
        EXPECT_EQ(c.texts.text, QString::fromUtf8(c.text));
        // Only the presence of a cancel text is compared: the notices have none, while both
        // forward questions offer one.
        EXPECT_EQ(c.texts.cancelText.has_value(), c.hasCancel);
    }
}

TEST_F(MessengerDialogsView, TheRoomLinkSheetDrawsTheLinksMatrixAndTappingTheLinkCopiesIt) {
    const QString link = QStringLiteral("https://portal.lumo.test/messenger/room/!abc--lumo.test");
    // Encoded here separately from the sheet, so that the sheet's matrix and its drawn pixels can
    // both be held against it.
    const std::optional<QrMatrix> matrix = encodeQr(link);
    ASSERT_TRUE(matrix.has_value());
    auto shown = trackVoid(MessengerDialogs::showRoomLink(context(), link, nullptr));
    run();
    auto* sheet = window.findChild<RoomLinkSheet*>();
    ASSERT_NE(sheet, nullptr);
    RoomLinkQrCode* qr = sheet->qrCode();
    EXPECT_EQ(qr->size(), QSize(180, 180));
    ASSERT_TRUE(qr->matrix().has_value());
    EXPECT_EQ(qr->matrix()->modules, matrix->modules);

    // The grab shows the modules: each module's centre is dark exactly where the matrix is.
    const QImage grab = qr->grab().toImage();
    // Modules are whole pixels and the rest becomes an even margin. A matrix of 33 modules a side
    // would give 180 / 33 = 5 pixels each, 165 in all, and an offset of (180 - 165) / 2 = 7.
    const int module = 180 / matrix->size;
    const int offset = (180 - module * matrix->size) / 2;
    // Differences are counted and checked once, so a wrong drawing gives one failure with a number
    // instead of one per module.
    int mismatches = 0;
    for (int y = 0; y < matrix->size; ++y) {
        for (int x = 0; x < matrix->size; ++x) {
            // Samples the middle of the module, away from its edges. With 5-pixel modules and an
            // offset of 7, column 2 is read at 7 + 10 + 2 = 19. The sums are in image pixels, so
            // they hold at a device pixel ratio of 1.
            const QColor pixel = grab.pixelColor(offset + x * module + module / 2, offset + y * module + module / 2);
            // The alpha test is needed because a fully transparent pixel can have a lightness of 0
            // and would otherwise pass for a dark module.
            const bool dark = pixel.lightness() < 128 && pixel.alpha() > 128;
            mismatches += dark == matrix->dark(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(mismatches, 0);

    tap(sheet->linkView());
    run();
    EXPECT_EQ(copied, QStringList{link});
    // The tap on the link does two things: it copies the link and also ends the sheet's routine.
    ASSERT_TRUE(shown->done);
}

TEST_F(MessengerDialogsView, TheDarkThemeDrawsTheModulesWhite) {
    // Set before the code widget is built, so the widget is dark from its first painting.
    kit.setBrightness(Brightness::dark);
    RoomLinkQrCode qr(kit, QStringLiteral("https://portal.lumo.test/messenger/join/x"));
    const QImage grab = qr.grab().toImage();
    bool white = false;
    // One light and opaque pixel is enough, and the search stops there. Opacity is required so
    // that a transparent pixel with a light colour does not count.
    for (int y = 0; y < grab.height() && !white; ++y)
        for (int x = 0; x < grab.width() && !white; ++x)
            white = grab.pixelColor(x, y).lightness() > 200 && grab.pixelColor(x, y).alpha() > 200;
    EXPECT_TRUE(white);
    // Too long for any QR code: no matrix, nothing drawn, no crash.
    EXPECT_FALSE(encodeQr(QString(10000, QChar(u'я'))).has_value());
}

TEST_F(MessengerDialogsView, TheReadersPopupListsEachReaderWithTheTimeUnderItsHeaderAndOpensTheirCard) {
    QStringList opened;
    MessengerDialogsContext c = context();
    c.openUserCard = [&](const QString& id) { opened << id; };
    // Taken from the application's clock, so that the popup sees this reading as today and shows
    // the hour and minute alone.
    const QDateTime today = zanth::clock::now();
    const QDateTime earlier(QDate(2020, 3, 5), QTime(9, 7));
    // The last reader is a default User without an id or a name; it still gets a row, under the id
    // "@unknown".
    const SeenByList readers = {
        {User(QStringLiteral("@olga:s"), Membership::join, QStringLiteral("Ольга Белова")), today},
        {User(QStringLiteral("@ivan:s"), Membership::join, QStringLiteral("Иван Петров")), earlier},
        {User(), earlier},
    };
    auto shown = trackVoid(MessengerDialogs::showReadUsersAtRoom(c, readers));
    run();
    auto* popup = window.findChild<ReadUsersPopup*>();
    ASSERT_NE(popup, nullptr);
    // Holds while the title fits on one line; the narrow window further down checks the other
    // case.
    EXPECT_EQ(popup->header()->height(), ReadUsersPopupHeader::kMinHeight);
    EXPECT_FALSE(textsShowing(popup, QStringLiteral("Сообщение прочли:")).isEmpty());
    EXPECT_EQ(popup->list()->y(), ReadUsersPopup::kListTop);

    QStringList rows, times;
    // The rows are collected in the order of the child widgets, so this also checks that the tiles
    // were created in the order of the readers.
    for (const ZanthListTile* tile : popup->findChildren<ZanthListTile*>(QStringLiteral("MessengerUserTile")))
        rows << tile->property("userId").toString();
    for (const TextView* time : popup->findChildren<TextView*>(QStringLiteral("ReadUsersPopup__time"))) {
        times << time->text();
        EXPECT_EQ(time->style().colour, QColor::fromRgba(0xFF7D7E7F)) << "the grey of the read times";
    }
    EXPECT_EQ(rows, (QStringList{"@olga:s", "@ivan:s", "@unknown"})) << "in the given order";
    // A reading of today shows only the time, an older one the full date: 5 March 2020 at 9:07
    // gives "5 марта, 2020 09:07", here twice because two readers share it.
    EXPECT_EQ(times, (QStringList{today.toString(QStringLiteral("HH:mm")), QStringLiteral("5 марта, 2020 09:07"),
                                  QStringLiteral("5 марта, 2020 09:07")}));
    const auto tiles = popup->findChildren<ZanthListTile*>(QStringLiteral("MessengerUserTile"));
    EXPECT_EQ(tiles.first()->mapTo(popup, QPoint(0, 0)).y(), ReadUsersPopup::kListTop + ReadUsersPopup::kFirstRowExtra);
    EXPECT_EQ(tiles.first()->height(), tiles.first()->heightForWidth(tiles.first()->width()))
        << "a row keeps its own height below a short list";

    // A narrow window needs two lines for the title: the header grows.
    window.resize(150, 700);
    run();
    EXPECT_GT(popup->header()->height(), ReadUsersPopupHeader::kMinHeight);
    // The width is restored before the tap, so that the rows are laid out as they were first
    // measured.
    window.resize(1000, 700);
    run();

    // The tile pointers were taken before the two resizes, so the tap relies on the popup keeping
    // its row widgets through a new layout.
    tap(tiles.last());
    run();
    EXPECT_EQ(opened, QStringList{"@unknown"});
    EXPECT_TRUE(shown->done) << "the popup goes before the card opens";

    // The back button closes it without opening anything.
    auto again = trackVoid(MessengerDialogs::showReadUsersAtRoom(c, readers));
    run();
    tap(window.findChild<ReadUsersPopupHeader*>()->findChild<AppBarBack*>());
    run();
    EXPECT_TRUE(again->done);
    // Still the one entry from the earlier tap: going back adds none.
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(MessengerDialogsView, ThePhotoDialogStartsWithTheCaptionSendsWhatItShowsAndATapOutsideClosesIt) {
    QTemporaryDir folder;
    QStringList files;
    // Twelve real image files, two more than the dialog takes, so that the limit is reached.
    for (int i = 0; i < 12; ++i) {
        files << folder.filePath(QStringLiteral("p%1.png").arg(i));
        QImage(20, 20, QImage::Format_RGB32).save(files.last());
    }
    QStringList sent;
    QString caption;
    // The call is not tracked, so the test learns of opening and closing from the widgets and
    // texts in the window.
    MessengerDialogs::roomAttachmentDialogDesktop(context(), files, QStringLiteral("Отпуск"),
                                                  [&](const QStringList& f, const QString& text) {
                                                      sent = f;
                                                      caption = text;
                                                  });
    // One run is not relied on to bring the dialog up, so the animations and the loop are turned
    // again and again, for ten seconds at most.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        run();
        return window.findChild<ZanthImagePickerDialog*>() != nullptr;
    }, 10000));
    EXPECT_FALSE(textsShowing(&window, QStringLiteral("Выбрано 10 фото")).isEmpty()) << "at most ten";
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    run();
    // The first ten files are sent in their given order, p0 to p9; p10 and p11 are dropped.
    EXPECT_EQ(sent, files.mid(0, 10));
    EXPECT_EQ(caption, "Отпуск");
    EXPECT_TRUE(textsShowing(&window, QStringLiteral("Выбрано 10 фото")).isEmpty()) << "sending closes it";

    // No send callback is given, as this round closes the dialog without sending.
    MessengerDialogs::roomAttachmentDialogDesktop(context(), files.mid(0, 1), QString(), {});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        run();
        return !textsShowing(&window, QStringLiteral("Выбрано 1 фото")).isEmpty();
    }, 10000));
    ZanthImagePickerDialog* second = nullptr;
    // The first dialog may still be among the window's children after it has closed, so the
    // visible one is picked instead of the first found.
    for (ZanthImagePickerDialog* dialog : window.findChildren<ZanthImagePickerDialog*>())
        if (dialog->isVisible())
            second = dialog;
    ASSERT_NE(second, nullptr);
    QTest::mouseClick(second->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    run();
    EXPECT_TRUE(textsShowing(&window, QStringLiteral("Выбрано 1 фото")).isEmpty()) << "a tap outside closes it";
}

TEST_F(MessengerDialogsView, TheMusicSheetOpensOnlyWhileMusicPlaysAndClosesWhenItStops) {
    MessengerMediasState::Collaborators c;
    // Declared before the media store, so the folder is removed only after the store that uses it
    // is gone.
    QTemporaryDir folder;
    c.folder = folder.path();
    // Each download succeeds without a network, giving a few bytes under the requested name.
    c.download = [](QString, QString name) -> QCoro::Task<LoadResult<MessengerFile>> {
        co_return LoadResult<MessengerFile>::success(MessengerFile("ID3....", QString("audio/mpeg"), name));
    };
    c.makePlayer = []() -> std::unique_ptr<AudioPlayer> { return std::make_unique<testing_support::FakeAudioPlayer>(); };
    MessengerMediasState medias(std::move(c));
    MessengerDialogsContext with = context();
    with.medias = &medias;

    // The store has played nothing yet, so the routine ends by itself and leaves no player widget
    // behind.
    auto idle = trackVoid(MessengerDialogs::showBottomSheetPlayer(with));
    run();
    EXPECT_TRUE(idle->done) << "nothing plays: no sheet";
    EXPECT_EQ(window.findChild<ZanthMusicPlayer*>(), nullptr);

    AudioMessage song;
    song.id = QStringLiteral("$song");
    song.name = QStringLiteral("Песня.mp3");
    song.url = QStringLiteral("mxc://lumo.test/song");
    song.duration = 60000;
    VoiceMessage voice;
    voice.id = QStringLiteral("$voice");
    voice.name = QStringLiteral("voice.ogg");
    voice.url = QStringLiteral("mxc://lumo.test/voice");
    voice.duration = 5000;
    // Music first and a voice message second, so that one playNext moves from media that keeps the
    // sheet open to media that closes it.
    const QList<PlayableMedia> playlist = {PlayableMedia::music(song), PlayableMedia::voice(voice)};
    // Playback is started and awaited before the sheet is asked for; in the other order the sheet
    // would not open, as the idle case above shows.
    testing_support::runSync(medias.play(playlist.first(), playlist));
    auto shown = trackVoid(MessengerDialogs::showBottomSheetPlayer(with));
    run();
    ASSERT_FALSE(shown->done);
    auto* sheet = window.findChild<ZanthMusicPlayer*>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());

    // Nothing touches the sheet here; only the store changes, so the sheet has to follow it and
    // end its routine alone.
    testing_support::runSync(medias.playNext());
    run();
    EXPECT_TRUE(shown->done) << "the sheet goes with the music: a voice message plays now";
    // Awaited while the store and its folder still exist, so that its shutdown finishes before
    // both are destroyed at the end of the test.
    testing_support::runSync(medias.dispose());
}
