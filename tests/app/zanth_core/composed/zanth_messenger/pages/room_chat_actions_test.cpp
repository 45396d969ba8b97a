// The chat screen's actions as the program wires them, against the stand: the selection line asks
// before deleting and hands the selection to the picker, the reply banner quotes a photo with its
// thumbnail and a system event by its line, and the join page joins through the join handling.

#include "app/zanth_core/composed/zanth_messenger/stores/room_admin_fixture.h"

#include "support/ui/surface_taps.h"
#include "support/ui/theme_reading.h"
#include "zanth_common/router/route_tree.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/module/messenger_room_routes.h"
#include "zanth_messenger/pages/room/bottom_actions/room_input_bar.h"
#include "zanth_messenger/pages/room/bottom_actions/room_voice_actions.h"
#include "zanth_messenger/stores/room_voice_state.h"
#include "app/zanth_common/stores/fake_audio_player.h"
#include "app/zanth_common/stores/wav_bytes.h"
#include <QApplication>
#include <QFile>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QImage>
#include <QTemporaryDir>
#include "zanth_media/pickers/zanth_image_picker_dialog.h"
#include "zanth_messenger/pages/room/room_media_actions.h"
#include "zanth_messenger/pages/common/pinned_events.h"
#include "zanth_messenger/pages/room/room_page.h"
#include "zanth_messenger/ui/avatars/messenger_avatar.h"
#include "zanth_messenger/ui/messages/message_view.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_selection_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_common/ui/kit/zanth_badge_count.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/ui/timeline/scroll_down_fab.h"
#include "zanth_messenger/ui/timeline/timeline_view.h"

using namespace messenger_stand;
using namespace testsupport;

namespace {

template <typename T> std::shared_ptr<T> lentToRegistry(T& object) {
    // The empty deleter keeps ownership with the stand: the registry's pointer may go at any time
    // without freeing the object, but the object must still stand while the page uses it.
    return std::shared_ptr<T>(&object, [](T*) {});
}

// The answer is copied into the coroutine, and the task is complete as soon as it is made, so a
// confirmation wired to it needs no dialog and no waiting.
QCoro::Task<bool> answeredWith(bool yes) {
    co_return yes;
}

// Records into the file it is given and writes a short WAV there when stopped.
class ChatTestMicrophone final : public AudioRecorder {
public:
    QCoro::Task<bool> hasPermission() override { co_return true; }
    // Keeps the path for stop() and creates the empty file at once, as the temporary QFile closes
    // at the end of its statement. Starting again before a stop replaces the path.
    QCoro::Task<bool> start(QString path) override {
        m_path = path;
        QFile(path).open(QIODevice::WriteOnly);
        co_return true;
    }
    QCoro::Task<RecorderStopResult> stop() override {
        RecorderStopResult result;
        // With no recording under way the default result goes back and no file is touched.
        if (m_path.isEmpty())
            co_return result;
        QFile file(m_path);
        // The sound has a fixed size however long the test recorded: 8000 * 2 * 3 = 48,000 bytes,
        // each of the value 90. Truncating drops whatever start() left.
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(testing_support::wavFile(1, 8000, QByteArray(8000 * 2 * 3, char(90))));
        // Hands the path over and empties the member in one step, so a second stop() takes the
        // early return above.
        result.path = std::exchange(m_path, QString());
        co_return result;
    }
    // Forgets the path but leaves the file on disk; a stop() after it returns the default result.
    QCoro::Task<void> dispose() override {
        m_path.clear();
        co_return;
    }

private:
    QString m_path;
};

} // namespace

// Shows a RoomPage wired as in the program, in a real window with an overlay host for dialogs. A
// test sends its messages, calls connectRoot(), then openChat(), or openPage() when the chat
// screen is not what it expects first. The callbacks it wants to watch are swapped through the
// adjust function, the store is driven through chat.state(), and what reached the server is read
// from the stand's request log.
class RoomChatActionsStand : public RoomAdminStand {
protected:
    void SetUp() override {
        RoomAdminStand::SetUp();
        window.resize(1000, 900);
        // The window is the host's Qt parent and deletes it, so the raw pointer is never freed
        // here. The modals refer to the host and are dropped in TearDown, while the window still
        // stands.
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
    }
    void TearDown() override {
        // The page goes first because it uses the voice state, the modals and the services that
        // the following lines take away.
        page.reset();
        // The voice state sits in the process-wide registry, not in this stand's own, so it would
        // be found by the next test if it were not taken out. Tests that make no recorder leave
        // the pointer null and skip this.
        if (voice) {
            ServiceRegistry::instance().unregister<VoiceRecordState>();
            voice.reset();
        }
        modals.reset();
        registry.reset();
        RoomAdminStand::TearDown();
    }

    // The chat of the room as the program builds it, shown in the window.
    RoomPage& openPage(const QString& room, const std::function<void(RoomPageContext&)>& adjust = {}) {
        // Each call builds a new registry and drops the old one, so a test that opens a second
        // page resets the first before calling again.
        registry = std::make_unique<ServiceRegistry>();
        registry->registerSingleton<KitContext>(lentToRegistry(kit));
        registry->registerSingleton<MessengerState>(lentToRegistry(*root));
        registry->registerSingleton<ZanthRouter>(lentToRegistry(router));
        registry->registerSingleton<ZanthModals>(lentToRegistry(*modals));
        // The program's own wiring comes first and the test's changes after it, so a callback the
        // test does not replace keeps working as in the program.
        RoomPageContext c = roomPageContext(*registry);
        if (adjust)
            adjust(c);
        page = std::make_unique<RoomPage>(std::move(c), room, &window);
        // No layout places the page in the window, so it is given the window's full 1000 by 900 by
        // hand.
        page->setGeometry(0, 0, 1000, 900);
        window.show();
        return *page;
    }
    RoomPage& openChat(const QString& room, const std::function<void(RoomPageContext&)>& adjust = {}) {
        // The room's state is initialised before the page is built on it, with the same arguments
        // for each test, and the wait below then only covers the page's switch to the chat screen.
        runSync(root->getRoomState(room)->initialize(std::nullopt, std::nullopt, true));
        RoomPage& chat = openPage(room, adjust);
        // EXPECT rather than ASSERT, since a googletest ASSERT returns without a value and this
        // function has to return the page.
        EXPECT_TRUE(spinUntil([&] { return chat.screen() == RoomPageScreen::chat; }));
        return chat;
    }
    // Returns a copy, so the event stays usable when the store's list changes. It is nullopt until
    // the event has arrived, which is why tests wait for has_value() before they dereference it.
    std::optional<Event> eventOf(RoomState& state, const QString& id) {
        for (const Event& event : state.events())
            if (event.eventId() == id)
                return event;
        return std::nullopt;
    }
    // Counts the redaction requests logged since the last clearRequests(), so a test clears the
    // log first and then reads an absolute number.
    std::size_t redactions() {
        std::size_t count = 0;
        for (const auto& request : stand.requests("/_matrix/client/v3/rooms/"))
            if (request.path.contains("/redact/"))
                ++count;
        return count;
    }
    // Sends a message with any content in the user's own name and returns its event id. The
    // content is spliced in unescaped, so it must be a complete JSON object; the body becomes
    // {"sender": ..., "roomId": ..., "type": "m.room.message", "content": {...}}.
    QString sendContent(const QString& room, const QByteArray& content) {
        const QByteArray sent = stand.control(
            "POST", "/_stand/homeserver/send",
            QByteArray(R"({"sender": ")") + kLogin.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
                R"(", "type": "m.room.message", "content": )" + content + "}");
        return QString::fromStdString(std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    }

    // Members are destroyed in reverse order, so the kit, declared before the window, outlives the
    // widgets that draw with it.
    KitContext kit;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    ZanthRouter router{declareRouteTree()};
    std::unique_ptr<ServiceRegistry> registry;
    // The page is also a Qt child of the window. Resetting this pointer first is what keeps it to
    // one deletion: a destroyed child takes itself off its parent's list.
    std::unique_ptr<RoomPage> page;
    QTemporaryDir recordings;
    // Null unless a test records; that test also registers it in the process-wide registry, and
    // TearDown undoes both.
    std::shared_ptr<VoiceRecordState> voice;
};

TEST_F(RoomChatActionsStand, DeleteAsksFirstAndOnlyAYesRedactsWhileForwardHandsTheSelectionOverAndEndsIt) {
    const QString mine = sendMessage(roomId, "Удалить или переслать");
    connectRoot();
    std::vector<MessengerDialogs::Confirmation> asked;
    // Captured by reference below, so changing it later in the test changes what the next
    // confirmation answers without wiring the page again.
    bool answer = false;
    QList<QList<Event>> forwarded;
    RoomPage& chat = openChat(roomId, [&](RoomPageContext& c) {
        c.confirm = [&](MessengerDialogs::Confirmation confirmation) {
            asked.push_back(confirmation);
            return answeredWith(answer);
        };
        c.forward = [&](const QList<Event>& messages) { forwarded << messages; };
    });
    RoomState& state = chat.state();
    ASSERT_TRUE(spinUntil([&] { return eventOf(state, mine).has_value(); }));
    // From here on redactions() counts what this test's taps cause.
    stand.clearRequests();

    state.selection().onSelectMessage(*eventOf(state, mine));
    // The selection line's buttons are looked up until they exist, since they are not there before
    // something is selected.
    ASSERT_TRUE(spinUntil([&] { return chat.selectionDeleteButton() && chat.selectionForwardButton(); }));
    tap(chat.selectionDeleteButton());
    // No waiting here: the question has been put by the time tap() returns. The size is asserted
    // first because the lines below index into the list.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Внимание");
    EXPECT_EQ(asked[0].text, "Сообщение будет удалено для всех участников");
    EXPECT_EQ(asked[0].confirmText, "Удалить");
    EXPECT_EQ(asked[0].cancelText, std::optional<QString>("Отмена"));
    EXPECT_EQ(redactions(), 0u) << "a no deletes nothing";
    EXPECT_TRUE(state.selectMode());

    // The refused deletion left the selection as it was, so forwarding works on the same message
    // without selecting it again.
    tap(chat.selectionForwardButton());
    ASSERT_EQ(forwarded.size(), 1);
    ASSERT_EQ(forwarded[0].size(), 1);
    EXPECT_EQ(forwarded[0][0].eventId(), mine);
    EXPECT_FALSE(state.selectMode()) << "the picker keeps its copy; the chat leaves the selection";

    // Forwarding ended the selection, so the message is selected afresh for the second deletion.
    state.selection().onSelectMessage(*eventOf(state, mine));
    ASSERT_TRUE(spinUntil([&] { return chat.selectionDeleteButton() != nullptr; }));
    answer = true;
    tap(chat.selectionDeleteButton());
    // The request goes out asynchronously, unlike the question, so it is waited for.
    ASSERT_TRUE(spinUntil([&] { return redactions() == 1u; }));
    // One question for the no and one for the yes: the second deletion was asked about as well.
    EXPECT_EQ(asked.size(), 2u);
}

TEST_F(RoomChatActionsStand, TheSelectionLineKeepsItsSizeAndItsButtonsActForAnyCountByMouseAndKeyboard) {
    const QStringList mine = {sendMessage(roomId, "Первое"), sendMessage(roomId, "Второе"),
                              sendMessage(roomId, "Третье")};
    connectRoot();
    QList<QList<Event>> forwarded;
    RoomPage& chat = openChat(roomId, [&](RoomPageContext& c) {
        c.confirm = [](MessengerDialogs::Confirmation) { return answeredWith(true); };
        c.forward = [&](const QList<Event>& messages) { forwarded << messages; };
    });
    RoomState& state = chat.state();
    ASSERT_TRUE(spinUntil([&] { return eventOf(state, mine.last()).has_value(); }));
    stand.clearRequests();

    // Safe to poll at any moment: missing or hidden buttons give false before the line is looked
    // at. Both geometries are measured against the delete button's parent, so the two buttons are
    // expected to share it.
    const auto lineShows = [&] {
        QWidget* del = chat.selectionDeleteButton();
        QWidget* fwd = chat.selectionForwardButton();
        if (!del || !fwd || !del->isVisible() || !fwd->isVisible())
            return false;
        QWidget* line = del->parentWidget();
        // The whole button inside the line, the line as tall as its buttons and margins.
        return line->height() >= del->height() + 24 && line->rect().contains(del->geometry()) &&
               line->rect().contains(fwd->geometry());
    };
    // A QPointer turns null when its widget is deleted, so a line that rebuilt its buttons fails
    // the comparison below even if a new button landed at the old address.
    QPointer<QWidget> firstDelete;
    // Selects one message more in each round: mine[0], then mine[1], then mine[2], leaving three
    // selected for the forwarding below.
    for (int count = 1; count <= 3; ++count) {
        state.selection().onSelectMessage(*eventOf(state, mine[count - 1]));
        ASSERT_TRUE(spinUntil([&] { return state.selectedEvents().size() == count; }));
        settle();
        EXPECT_TRUE(lineShows()) << count << " selected";
        if (count == 1)
            firstDelete = chat.selectionDeleteButton();
        EXPECT_EQ(chat.selectionDeleteButton(), firstDelete.data()) << "the same button, not a new one each time";
    }
    // Each button is its icon over its caption, both on the button's middle line.
    for (QWidget* button : {chat.selectionDeleteButton(), chat.selectionForwardButton()}) {
        auto* glyph = button->findChild<GlyphIcon*>();
        auto* caption = button->findChild<TextView*>();
        ASSERT_TRUE(glyph && caption) << button->objectName().toStdString();
        EXPECT_LE(glyph->geometry().bottom(), caption->geometry().top()) << button->objectName().toStdString();
        // One pixel of play allows for rounding in QRect::center(). A 24 pixel icon at x 28 in an
        // 81 pixel button has its centre at 39 while the button's is at 40, though it is centred
        // as well as it can be.
        EXPECT_LE(std::abs(glyph->geometry().center().x() - caption->geometry().center().x()), 1);
        EXPECT_LE(std::abs(glyph->geometry().center().x() - button->rect().center().x()), 1);
    }
    // A real click at the button's place in the window.
    QWidget* forward = chat.selectionForwardButton();
    QTest::mouseClick(forward, Qt::LeftButton, {}, forward->rect().center());
    ASSERT_EQ(forwarded.size(), 1);
    QStringList forwardedIds;
    for (const Event& event : forwarded[0])
        forwardedIds << event.eventId();
    // Compares the lists and not just the sets: the messages are forwarded in the order they were
    // sent.
    EXPECT_EQ(forwardedIds, mine);
    EXPECT_FALSE(state.selectMode());

    state.selection().onSelectMessage(*eventOf(state, mine[0]));
    state.selection().onSelectMessage(*eventOf(state, mine[1]));
    // Forwarding ended the mode, so the wait covers both the new selection and the line coming
    // back.
    ASSERT_TRUE(spinUntil([&] { return state.selectedEvents().size() == 2 && lineShows(); }));
    QWidget* remove = chat.selectionDeleteButton();
    // Masked because a policy is a set of bits: Qt::StrongFocus, for one, contains the Tab bit
    // together with others and passes here.
    EXPECT_EQ(remove->focusPolicy() & Qt::TabFocus, Qt::TabFocus) << "reached by Tab";
    QTest::keyClick(remove, Qt::Key_Space);
    // One redaction for each of the two selected messages. The confirmation in this test answers
    // yes at once, so the key press alone starts them.
    ASSERT_TRUE(spinUntil([&] { return redactions() == 2u; })) << redactions();
}

TEST_F(RoomChatActionsStand, TheRulesCardAndThePinsTurnByDragWheelAndArrowsWhileATapStaysATap) {
    const QString first = sendMessage(roomId, "Первое закреплённое");
    const QString second = sendMessage(roomId, "Второе закреплённое");
    // Each entry is a fragment of JSON without its outer braces, completed below with the sender
    // and the room. The pins name the two message ids, so the messages have to be sent first.
    const QList<QByteArray> states = {
        R"("type": "m.room.join_rules", "stateKey": "", "content": {"join_rule": "public"})",
        R"("type": "m.room.room_rules", "stateKey": "", "content": {"room_rules": "Без спама"})",
        R"("type": "m.room.pinned_events", "stateKey": "", "content": {"pinned": [")" + first.toUtf8() +
            R"(", ")" + second.toUtf8() + R"("]})"};
    for (const QByteArray& state : states)
        stand.control("POST", "/_stand/homeserver/send",
                      R"({"sender": ")" + kLogin.toUtf8() + R"(", "roomId": ")" + roomId.toUtf8() + "\", " + state + "}");
    // Connected after the state events are in, so the room already has its rules and both pins
    // when the chat opens.
    connectRoot();
    QStringList detailsOpened;
    RoomPage& chat = openChat(roomId, [&](RoomPageContext& c) {
        c.openRoomDetails = [&](const QString& id) { detailsOpened << id; };
    });
    auto* bar = chat.findChild<RoomPinnedMessages*>();
    ASSERT_TRUE(bar);
    // Two cards are expected: the one with the rules and the one holding both pins.
    ASSERT_TRUE(spinUntil([&] { return bar->isVisible() && bar->cardCount() == 2; }));
    QWidget* rules = bar->rulesCard();
    PinnedEvents* pins = bar->pinned();
    // The pinned events arrive one by one; a tap steps only once both are held.
    ASSERT_TRUE(spinUntil([&] { return pins->dots().size() == 2; }));
    ASSERT_TRUE(rules->isVisible()) << "the rules come first";
    const QPoint middle(bar->width() / 2, bar->height() / 2);
    // Presses in the middle, moves in four even steps and releases at the end, with a constant
    // drop of 2 pixels. For -120 the moves are at -30, -60, -90 and -120; for -12 they are at -3,
    // -6, -9 and -12.
    const auto drag = [&](QWidget* card, int dx) {
        QTest::mousePress(card, Qt::LeftButton, {}, middle);
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(card, middle + QPoint(dx * step / 4, 2));
        QTest::mouseRelease(card, Qt::LeftButton, {}, middle + QPoint(dx, 2));
    };
    // As the wheel comes from the window system: what a card leaves goes on to the bar.
    const auto wheel = [&](QWidget* over, int dy) {
        // An ordinary mouse wheel: no pixel delta and no scroll phase, just the angle. One notch
        // is 120, and a negative value turns the wheel towards the user.
        QWheelEvent event(QPointF(middle), QPointF(over->mapToGlobal(middle)), QPoint(), QPoint(0, dy), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(over, &event);
    };

    // A drag leftwards brings the pins and opens nothing; rightwards the rules again, no jump.
    drag(rules, -120);
    EXPECT_TRUE(pins->isVisible());
    EXPECT_TRUE(detailsOpened.isEmpty()) << "a drag is no tap";
    // The baseline for the rest of the test: the drags must leave this index alone, Return must
    // change it and the click after that must bring it back.
    const int shownPin = pins->currentIndex();
    drag(pins, 120);
    EXPECT_TRUE(rules->isVisible());
    EXPECT_EQ(pins->currentIndex(), shownPin) << "a drag steps no pin";
    // A short wobble is no tap either, and turns nothing.
    drag(rules, -12);
    EXPECT_TRUE(rules->isVisible());
    EXPECT_TRUE(detailsOpened.isEmpty());

    // The wheel over a card: down to the pins, up to the rules.
    wheel(rules, -120);
    EXPECT_TRUE(pins->isVisible());
    // The pins are already shown, so another notch down has nowhere to go and must not wrap round
    // to the rules.
    wheel(pins, -120);
    EXPECT_TRUE(pins->isVisible()) << "a run of the wheel stays on the last card";
    wheel(pins, 120);
    EXPECT_TRUE(rules->isVisible());

    // A tap stays a tap: the rules open the details, the pins step and jump.
    QTest::mouseClick(rules, Qt::LeftButton, {}, middle);
    // Exactly one entry also shows that none of the drags and wheel turns before had opened the
    // details.
    EXPECT_EQ(detailsOpened, QStringList{roomId});

    // The arrows, once a press on the bar took the focus from the field: the page behind keeps it.
    auto* field = chat.findChild<QWidget*>(QStringLiteral("@idWriteMessage"));
    ASSERT_TRUE(field);
    // The field is given the focus on purpose, so that finding it on the bar after the drag shows
    // the press moved it.
    field->setFocus();
    ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); }));
    drag(rules, -120);
    ASSERT_TRUE(pins->isVisible());
    EXPECT_TRUE(bar->hasFocus());
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_TRUE(rules->isVisible());
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_TRUE(pins->isVisible());
    QTest::keyClick(bar, Qt::Key_Return);
    // There are two pins, so one tap leads to the other and the next tap returns to the first:
    // this line sees the other index, the click below the starting one.
    EXPECT_NE(pins->currentIndex(), shownPin) << "Return taps the pin shown";
    QTest::mouseClick(pins, Qt::LeftButton, {}, middle);
    EXPECT_EQ(pins->currentIndex(), shownPin) << "a click taps it too";
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_TRUE(rules->isVisible());
    QTest::keyClick(bar, Qt::Key_Return);
    // With the rules shown, Return goes to the rules card, and the list grows from one entry to
    // two.
    EXPECT_EQ(detailsOpened, (QStringList{roomId, roomId}));
}

TEST_F(RoomChatActionsStand, TheBannerQuotesAPhotoWithItsThumbnailAndASystemEventByWhatItDid) {
    // Sent as raw content because the test needs an image event with its own url and size, not a
    // text message.
    const QString photo = sendContent(
        roomId, R"({"msgtype": "m.image", "body": "море.jpg", "url": "mxc://lumo.test/sea",
                   "info": {"w": 800, "h": 600, "mimetype": "image/jpeg"}})");
    const QString marked = sendMessage(roomId, "Всем привет! Отчёт **готов**, ссылка [отчёт](https://docs.lumo.test/r/1)");
    connectRoot();
    RoomPage& chat = openChat(roomId);
    RoomState& state = chat.state();
    // Both events are dereferenced further down, the photo now and the marked text at the end, so
    // both must have arrived.
    ASSERT_TRUE(spinUntil([&] { return eventOf(state, photo).has_value() && eventOf(state, marked).has_value(); }));
    RoomInputBarActions* bar = chat.bottomActions();

    state.replyAction(*eventOf(state, photo));
    ASSERT_TRUE(spinUntil([&] { return bar->banner()->isVisible(); }));
    EXPECT_EQ(bar->bannerTitle()->text(), "Вы");
    EXPECT_EQ(bar->bannerText()->text(), "Изображение");
    EXPECT_TRUE(bar->bannerPicture()->isVisible()) << "a photo is quoted with its thumbnail";
    const QWidget* accent = bar->banner()->findChild<QWidget*>(QStringLiteral("replyOrEditAccent"));
    ASSERT_TRUE(accent);
    EXPECT_EQ(accent->width(), 3);
    EXPECT_TRUE(accent->isVisible()) << "the quote has its accent bar";

    // A room event with no body of its own, as the timeline holds a state change.
    EventInit init;
    init.type = QStringLiteral("m.room.name");
    init.eventId = QStringLiteral("$renamed");
    init.senderId = kMe;
    init.roomId = roomId;
    init.stateKey = QString();
    init.content = boost::json::object{{"name", "Новое имя"}};
    const std::optional<Event> created = Event(init);
    // The checks below say something about system events only if the hand-made one counts as such.
    ASSERT_TRUE(created->isSystemMessage());
    state.replyAction(*created);
    // The picture going away is the sign that the banner has moved on from the photo. The text is
    // then compared with the same function the timeline's model uses, not with a fixed wording.
    ASSERT_TRUE(spinUntil([&] { return !bar->bannerPicture()->isVisible(); }));
    EXPECT_EQ(bar->bannerText()->text(), actionMessageText(*created));
    EXPECT_FALSE(bar->bannerText()->text().startsWith("m.room.")) << "never the raw type of a system event";

    // The quote is plain text: no markdown marks, a link by its text.
    state.replyAction(*eventOf(state, marked));
    // The picture is hidden for the event before and for this one, so here the change of text has
    // to serve as the sign.
    ASSERT_TRUE(spinUntil([&] { return bar->bannerText()->text() != actionMessageText(*created); }));
    EXPECT_EQ(bar->bannerText()->text(), "Всем привет! Отчёт готов, ссылка отчёт");
    EXPECT_EQ(replyQuoteText(*eventOf(state, marked)), "Всем привет! Отчёт готов, ссылка отчёт")
        << "the bubble's quote reads the same";
}

// A send by Return that fails shows its dialog; closing it puts the focus back in the field, wherever
// it had gone while the send was under way.
TEST_F(RoomChatActionsStand, TheChannelsOptionsShowForItsAdminAndTheNextPostFollowsThem) {
    // The join rule is set before the root connects, so the room is public from its first load.
    stand.control("POST", "/_stand/homeserver/send",
                  R"({"sender": ")" + kLogin.toUtf8() + R"(", "roomId": ")" + roomId.toUtf8() +
                      R"(", "type": "m.room.join_rules", "stateKey": "", "content": {"join_rule": "public"}})");
    connectRoot();
    RoomPage& chat = openChat(roomId);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    RoomInputBarActions* bar = chat.bottomActions();
    ASSERT_TRUE(spinUntil([&] { return bar->channelOptions()->isVisible(); })) << "the channel's admin has them";
    ZanthCheckbox* comments = bar->allowCommentsCheckbox();
    ZanthCheckbox* onBehalf = bar->onBehalfOfChannelCheckbox();
    EXPECT_TRUE(comments->isVisible() && onBehalf->isVisible());
    EXPECT_TRUE(comments->shownValue() && onBehalf->shownValue()) << "both start set";
    EXPECT_EQ(comments->objectName(), "AllowCommentsCheckbox");
    EXPECT_EQ(onBehalf->objectName(), "OnBehalfChannelCheckbox");

    // Counts just the POST requests to the thread status path. post() clears the log when it
    // starts, so the number belongs to the latest post.
    const auto threadStatuses = [&] {
        int count = 0;
        for (const auto& request : stand.requests(QStringLiteral("/_matrix/client/v3/rooms/")))
            count += request.method == "POST" && request.path.contains("/thread_status/") ? 1 : 0;
        return count;
    };
    // Types the text, sends it with Return and returns the JSON body of the message request. The
    // log is cleared first so an earlier post cannot match, and the rooms are left to settle
    // before returning so that a follow-up request has its chance to appear before the caller
    // counts. If no request comes in time the failure is recorded and the body stays empty.
    const auto post = [&](const QString& text) {
        stand.clearRequests();
        bar->field()->setFocus();
        QTest::keyClicks(bar->field(), text);
        QTest::keyClick(bar->field(), Qt::Key_Return);
        boost::json::object body;
        EXPECT_TRUE(spinUntil([&] {
            for (const auto& request : stand.requests(QStringLiteral("/_matrix/client/v3/rooms/")))
                if (request.method == "PUT" && request.path.contains("/send/m.room.message/")) {
                    body = bodyOf(request);
                    return true;
                }
            // googletest evaluates the streamed part only when the check fails, so the list of
            // logged requests is put together just for that case.
            return false;
        })) << [&] {
            std::string all;
            for (const auto& request : stand.requests(QString()))
                all += request.method.toStdString() + " " + request.path.toStdString() + "\n";
            return all;
        }();
        settleRooms();
        return body;
    };

    // A tap on the free part of a half toggles it as the box does.
    QWidget* onBehalfHalf = onBehalf->parentWidget();
    // Four pixels in from the left end is in the half but off the box itself, so the toggle has to
    // come from the half.
    QTest::mouseClick(onBehalfHalf, Qt::LeftButton, {}, QPoint(4, onBehalfHalf->height() / 2));
    QTest::mouseClick(comments, Qt::LeftButton);
    EXPECT_FALSE(comments->shownValue());
    EXPECT_FALSE(onBehalf->shownValue());
    const boost::json::object plain = post(QStringLiteral("plain"));
    EXPECT_EQ(plain.at("body").as_string(), "plain");
    EXPECT_FALSE(plain.contains("on_behalf_of_channel"));
    // A zero can be read without polling because post() has already let the rooms settle.
    EXPECT_EQ(threadStatuses(), 0) << "no comments asked for";

    QTest::mouseClick(onBehalf, Qt::LeftButton);
    // Now the other way round: the comments are switched by the right end of their half and the
    // channel option by its box, so each has been toggled once by either route.
    QTest::mouseClick(comments->parentWidget(), Qt::LeftButton, {},
                      QPoint(comments->parentWidget()->width() - 4, comments->parentWidget()->height() / 2));
    EXPECT_TRUE(comments->shownValue() && onBehalf->shownValue());
    const boost::json::object signedPost = post(QStringLiteral("signed"));
    ASSERT_TRUE(signedPost.contains("on_behalf_of_channel"));
    EXPECT_TRUE(signedPost.at("on_behalf_of_channel").as_bool());
    // The status request follows the message on its own time and is therefore polled for.
    EXPECT_TRUE(spinUntil([&] { return threadStatuses() == 1; })) << "comments allowed on the new post";
}

TEST_F(RoomChatActionsStand, TheMessageFieldIsOutlinedWithRoundEndsTheSameWithTheFocusAndWithout) {
    connectRoot();
    RoomPage& chat = openChat(roomId);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    GrowingTextEdit* field = chat.bottomActions()->field();
    const QColor border = qcolor(kit.theme().app().inputBorder.colour);
    // Adds up the differences of the three channels and allows 24 in total, which absorbs the
    // smoothing of the curve: 8 off in each still matches, 9 off in each makes 27 and does not.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 24;
    };
    // The middle of the left edge is on the outline; near the corner, along either side, the
    // round end has left the edge.
    const auto drawn = [&] {
        const QImage image = field->grab().toImage();
        const QColor edge = image.pixelColor(0, image.height() / 2);
        // Of the two points beside the corner the one in the border's colour is chosen, if there
        // is one. A square corner would show the border at (0, 3) and at (3, 0), so a hit on
        // either side is reported and the check below fails.
        const QColor corner = near(image.pixelColor(0, 3), border) ? image.pixelColor(0, 3) : image.pixelColor(3, 0);
        return std::pair{edge, corner};
    };
    // The state without focus is read first and becomes the reference for the focused one.
    field->clearFocus();
    settle();
    const auto [edge, corner] = drawn();
    EXPECT_TRUE(near(edge, border)) << edge.name().toStdString() << " for " << border.name().toStdString();
    EXPECT_FALSE(near(corner, border)) << "a square corner: " << corner.name().toStdString();
    field->setFocus();
    ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); }));
    settle();
    const auto [focusedEdge, focusedCorner] = drawn();
    // Compared exactly, without the tolerance: the same pixels of the same field are read twice,
    // and the focus must not change them at all.
    EXPECT_EQ(focusedEdge, edge);
    EXPECT_EQ(focusedCorner, corner);
}

TEST_F(RoomChatActionsStand, AfterAFailedSendByReturnTheDialogGivesTheFocusBackToTheField) {
    connectRoot();
    RoomPage& chat = openChat(roomId);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    GrowingTextEdit* field = chat.bottomActions()->field();
    // Makes the message request fail with a 500 after 300 ms. The delay leaves time to move the
    // focus away while the send is still under way.
    testsupport::StandScript refuse;
    refuse.method = "PUT";
    refuse.path = "/_matrix/client/v3/rooms/{roomId}/send/{eventType}/{txnId}";
    refuse.status = 500;
    refuse.json = R"({"errcode": "M_UNKNOWN", "error": "сбой"})";
    refuse.delayMs = 300;
    stand.script(refuse);
    field->setFocus();
    QTest::keyClicks(field, "lost");
    QTest::keyClick(field, Qt::Key_Return);
    // Meanwhile the focus wanders off, as it did to the new bubble.
    chat.timeline()->setFocus();
    // The dialog appears when the refusal arrives, so the button is looked up again on each poll
    // and is null until then.
    ASSERT_TRUE(spinUntil([&] {
        QWidget* button = labelled(&window, QStringLiteral("@idModalBtn"));
        return button && button->isVisible();
    }));
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    // Checks for the field itself, as the focus must leave the closed dialog for it and not for
    // the timeline that had it last.
    EXPECT_TRUE(spinUntil([&] { return QApplication::focusWidget() == field; }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
}

TEST_F(RoomChatActionsStand, TheJoinPageJoinsThroughTheHandlingShowingItsFailureAndThenTheChat) {
    connectRoot();
    // The test needs a room the user is not in, so it does not use the stand's own.
    const QString open = createRoomOfAnna("Открытая");
    Room::Init known{open};
    known.membership = Membership::leave;
    known.name = QStringLiteral("Открытая");
    // The room is put into the store's list by hand, with the membership leave, and only then does
    // its state refresh, since the refresh has to find it there.
    root->syncState().handleRoomList({std::make_shared<Room>(known)});
    root->getRoomState(open)->refreshRoom();
    // openPage() and not openChat(), which would initialise the room and wait for the chat screen,
    // while this test starts at the join screen.
    RoomPage& chat = openPage(open);
    ASSERT_TRUE(spinUntil([&] { return chat.screen() == RoomPageScreen::join; }));
    EXPECT_FALSE(textsShowing(&window, QStringLiteral("Внимание!")).isEmpty());

    testsupport::StandScript refused;
    refused.method = "POST";
    refused.path = QStringLiteral("/_matrix/client/v3/rooms/") + open + "/join";
    refused.status = 403;
    refused.json = R"({"errcode": "M_FORBIDDEN", "error": "Вход закрыт"})";
    // The refusal is good for one request: the first tap meets the 403, the second gets the
    // stand's normal answer.
    refused.times = 1;
    stand.clearRequests();
    stand.script(refused);
    tap(labelled(&chat, QStringLiteral("RoomPage__joinButton")));
    ASSERT_TRUE(spinUntil([&] { return !textsShowing(&window, QStringLiteral("Произошла ошибка")).isEmpty(); }))
        << "the handling's dialog tells why";
    // A refused join must leave the user where they were, with the button still there for another
    // try.
    EXPECT_EQ(chat.screen(), RoomPageScreen::join);
    tap(labelled(&window, QStringLiteral("@idModalBtn")));
    // Waits until the dialog is gone before the page's button is tapped again.
    ASSERT_TRUE(spinUntil([&] { return textsShowing(&window, QStringLiteral("Произошла ошибка")).isEmpty(); }));

    tap(labelled(&chat, QStringLiteral("RoomPage__joinButton")));
    // The store loads the joined room a moment later.
    ASSERT_TRUE(spinUntil([&] {
        // The stand's timers move only when the test advances them, so each poll adds 100 ms until
        // the joined room has loaded.
        timers.advance(std::chrono::milliseconds(100));
        return chat.screen() == RoomPageScreen::chat;
    }));
}

TEST_F(RoomChatActionsStand, TheRecorderTurnsRedAfterOneMinuteFiftyStopsAtTwoIntoThePreviewAndCancelDropsIt) {
    voice = std::make_shared<VoiceRecordState>(std::make_unique<ChatTestMicrophone>(), VoiceRecordState::kMaxDuration,
                                               recordings.path());
    // Registered before the chat is opened, so the recorder is in place whenever the page or the
    // room's state looks for it.
    ServiceRegistry::instance().registerSingleton<VoiceRecordState>(voice);
    connectRoot();
    RoomPage& chat = openChat(roomId);
    RoomState& state = chat.state();
    RoomVoiceActions* controls = chat.bottomActions()->voiceActions();
    ASSERT_NE(controls, nullptr);
    EXPECT_FALSE(controls->isVisible());
    const QColor body = qcolor(kit.theme().colors().bodyText);
    const QColor red = qcolor(kit.theme().colors().errorRed);

    // Started without being awaited, because the recording goes on while the test moves the clock.
    // The tracker is kept in a variable for as long as the test runs.
    auto recording = trackVoid(state.voicesState().startVoiceRecording());
    ASSERT_TRUE(spinUntil([&] { return voice->isRecording() && controls->stopButton()->isVisible(); }));
    EXPECT_FALSE(chat.bottomActions()->field()->isVisible()) << "the controls take the input row's place";
    // 110,000 ms is 1:50,00 exactly. The boundary itself still has the normal colour; the next
    // step of 10 ms makes 1:50,01 and turns it red.
    timers.advance(std::chrono::milliseconds(110000));
    ASSERT_TRUE(spinUntil([&] { return controls->timer()->text() == "1:50,00"; })) << controls->timer()->text().toStdString();
    EXPECT_EQ(controls->timer()->style().colour, body);
    timers.advance(std::chrono::milliseconds(10));
    ASSERT_TRUE(spinUntil([&] { return controls->timer()->text() == "1:50,01"; }));
    EXPECT_EQ(controls->timer()->style().colour, red) << "red from the next hundredth on";
    // 110,000 + 10 + 9,990 = 120,000 ms, which is two minutes to the millisecond. Nothing is
    // tapped, so the stop comes from the limit.
    timers.advance(std::chrono::milliseconds(9990));
    ASSERT_TRUE(spinUntil([&] { return !voice->isRecording() && controls->preview() != nullptr; }))
        << "the recorder stops by itself at 2:00,00 and the preview shows";
    EXPECT_TRUE(controls->deleteButton()->isVisible());
    EXPECT_FALSE(controls->stopButton()->isVisible());

    tap(controls->deleteButton());
    ASSERT_TRUE(spinUntil([&] { return !controls->isVisible() && chat.bottomActions()->field()->isVisible(); }));
    // Deleting in the preview must clear the kept result as well as hide the controls, or the
    // dropped recording could still be sent.
    EXPECT_FALSE(voice->result().has_value());

    stand.clearRequests();
    // The second recording shows that the controls work again after a deletion. It is cancelled
    // while still running, at 1.5 seconds, so it never gets to the preview.
    auto again = trackVoid(state.voicesState().startVoiceRecording());
    ASSERT_TRUE(spinUntil([&] { return voice->isRecording() && controls->isVisible(); }));
    timers.advance(std::chrono::milliseconds(1500));
    tap(controls->cancelButton());
    ASSERT_TRUE(spinUntil([&] { return !voice->isRecording() && !controls->isVisible(); }));
    EXPECT_FALSE(voice->result().has_value()) << "\"Отмена\" drops the recording";
    // The log was cleared before the second recording, so an empty list here means neither an
    // upload nor a message came of the cancelled one.
    EXPECT_TRUE(stand.requests("/_matrix/media/").empty());
    EXPECT_TRUE(stand.requests("/_matrix/client/v3/rooms/" + roomId + "/send").empty()) << "nothing is sent";
}

TEST_F(RoomChatActionsStand, ATapOnTheTitleOpensTheRoomsDetailsAndARightClickItsSearch) {
    connectRoot();
    QStringList opened;
    RoomPage& chat = openChat(roomId, [&](RoomPageContext& c) {
        c.openRoomDetails = [&](const QString& id) { opened << id; };
    });
    auto* title = chat.findChild<QWidget*>(QStringLiteral("@idChatName"));
    ASSERT_NE(title, nullptr);
    QTest::mouseClick(title, Qt::LeftButton);
    // Comparing the whole list shows that the page passed the id of its own room; the later clicks
    // only count entries.
    EXPECT_EQ(opened, QStringList{roomId});
    auto* info = chat.findChild<QWidget*>(QStringLiteral("@idChatInfo"));
    ASSERT_NE(info, nullptr);
    // QTest sends the click straight to the widget named, here the enclosing row, so this is
    // separate from the click on the title inside it.
    QTest::mouseClick(info, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 2) << "the whole title row opens the details";

    auto* avatar = chat.findChild<MessengerAvatar*>(QStringLiteral("RoomPage__appBarAvatar"));
    ASSERT_NE(avatar, nullptr);
    EXPECT_TRUE(avatar->isVisible()) << "a room's title row starts with its picture";
    EXPECT_EQ(avatar->size(), QSize(32, 32));
    EXPECT_EQ(avatar->settings().name, chat.state().room()->title());
    // Clicked on its own because a child widget could swallow the press and leave the row without
    // it.
    QTest::mouseClick(avatar, Qt::LeftButton);
    EXPECT_EQ(opened.size(), 3) << "the picture belongs to the row that opens the details";

    QTest::mouseClick(title, Qt::RightButton);
    // Read straight from the state, so the right click has switched the search on by the time it
    // returns.
    EXPECT_TRUE(chat.state().isSearchingMode());
}

TEST_F(RoomChatActionsStand, TheRecordingsPreviewPlaysItsBytesThroughTheProgramsPlayerAndItsFileGoesWithIt) {
    // The factory below shares this list, so the list lives as long as the factory does, even
    // after the test's body has ended. The entries are QPointers, which turn null when the preview
    // deletes its player.
    auto made = std::make_shared<QList<QPointer<testing_support::FakeAudioPlayer>>>();
    makeAudioPlayer = [made]() -> std::unique_ptr<AudioPlayer> {
        auto player = std::make_unique<testing_support::FakeAudioPlayer>();
        *made << player.get();
        return player;
    };
    const auto& players = *made;
    voice = std::make_shared<VoiceRecordState>(std::make_unique<ChatTestMicrophone>(), VoiceRecordState::kMaxDuration,
                                               recordings.path());
    ServiceRegistry::instance().registerSingleton<VoiceRecordState>(voice);
    connectRoot();
    RoomPage& chat = openChat(roomId);
    RoomState& state = chat.state();
    RoomVoiceActions* controls = chat.bottomActions()->voiceActions();
    ASSERT_NE(controls, nullptr);

    auto recording = trackVoid(state.voicesState().startVoiceRecording());
    ASSERT_TRUE(spinUntil([&] { return voice->isRecording(); }));
    timers.advance(std::chrono::milliseconds(3000));
    // Stopped by hand this time, well before the limit; the preview must come from this way out
    // too.
    tap(controls->stopButton());
    ASSERT_TRUE(spinUntil([&] { return controls->preview() != nullptr && controls->preview()->isVisible(); }));
    ASSERT_TRUE(voice->result().has_value());
    VoicePreview* preview = controls->preview();
    ASSERT_NE(preview->player(), nullptr) << "the preview has the program's player";
    const QString path = preview->filePath();
    ASSERT_FALSE(path.isEmpty());
    // The trailing slash makes this a check for the directory itself and not for another one whose
    // name merely starts the same.
    EXPECT_TRUE(path.startsWith(recordings.path() + "/")) << "beside the recorder's own files";
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file is compared with the result the recorder's state holds, byte for byte, so the
    // preview cannot be playing an older recording.
    EXPECT_EQ(written.readAll(), voice->result()->bytes) << "it plays what was recorded";
    // Exactly one player has been made, so the first is the preview's. The plain pointer taken
    // from it is used no further than the deletion below, which ends the preview.
    ASSERT_EQ(players.size(), 1);
    testing_support::FakeAudioPlayer* player = players.first();

    // The source is set before anything is clicked, so the first click has only to start playing.
    ASSERT_TRUE(spinUntil([&] { return player->count("source") == 1; }));
    QTest::mouseClick(preview, Qt::LeftButton, {}, preview->rect().center());
    ASSERT_TRUE(spinUntil([&] { return player->count("play") == 1; }));
    EXPECT_EQ(player->source, QUrl::fromLocalFile(path));
    // The pause depends on this wait: the same click means play or pause according to whether the
    // player is already playing.
    ASSERT_TRUE(spinUntil([&] { return preview->player()->isPlaying(); }));
    QTest::mouseClick(preview, Qt::LeftButton, {}, preview->rect().center());
    ASSERT_TRUE(spinUntil([&] { return player->count("pause") == 1; })) << "a second tap pauses";
    EXPECT_TRUE(stand.requests("/_matrix/media/").empty()) << "listening sends nothing";

    tap(controls->deleteButton());
    ASSERT_TRUE(spinUntil([&] { return controls->preview() == nullptr; }));
    // Polled apart from the preview's disappearance, since the file may go a little later than the
    // widget.
    EXPECT_TRUE(spinUntil([&] { return !QFile::exists(path); })) << "the preview's file goes with it";
}

namespace {

// Takes the list by value, so the coroutine holds its own copy and the caller's may change
// meanwhile.
QCoro::Task<QStringList> pickedFiles(QStringList files) {
    co_return files;
}

} // namespace

// Adds the media actions to the chat's stand. They keep the desktop wiring and its real dialogs,
// while the three file pickers are replaced by lists the test fills in, so no system dialog opens.
// The dialogs appear in the same window as the chat, where a test finds them by their text with
// showing() and answers them by tapping their labelled buttons.
class RoomMediaActionsStand : public RoomChatActionsStand {
protected:
    // Starts from the desktop wiring and replaces only the pickers. They capture the stand, not
    // copies of the lists, so a pick returns what the list holds at that moment, and the result
    // must not be used after the stand is gone.
    RoomMediaActionsContext actions() {
        MessengerDialogsContext dialogs;
        dialogs.kit = &kit;
        dialogs.modals = modals.get();
        dialogs.root = root.get();
        MediaDialogsContext media;
        media.kit = &kit;
        media.modals = modals.get();
        // The name is put into the permission text, where the music test looks for it.
        media.appName = QStringLiteral("Люмо");
        RoomMediaActionsContext c = desktopRoomMediaActions(media, dialogs);
        c.pickImages = [this] {
            ++picks;
            return pickedFiles(images);
        };
        c.pickAudio = [this] {
            ++picks;
            return pickedFiles(audio);
        };
        c.pickImage = [this] {
            ++picks;
            return pickedFiles(cover);
        };
        return c;
    }
    // Makes a file of an exact size by resizing it, without writing any sound into it; these tests
    // depend on the size alone. Returns the full path.
    QString fileOf(const QString& name, qint64 size) {
        QFile file(files.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.resize(size);
        return file.fileName();
    }
    // Saves a real 40 by 30 picture, so it can be decoded, unlike the files of fileOf(). QImage
    // takes the format from the name's suffix, so the name needs one such as .png.
    QString photoOf(const QString& name, QColor colour) {
        QImage photo(40, 30, QImage::Format_RGB32);
        photo.fill(colour);
        const QString path = files.filePath(name);
        EXPECT_TRUE(photo.save(path));
        return path;
    }
    bool showing(const QString& text) { return !textsShowing(&window, text).isEmpty(); }

    QTemporaryDir files;
    QStringList images;
    QStringList audio;
    QStringList cover;
    // Counts the calls of all three pickers together, including those that return nothing.
    int picks = 0;
};

TEST_F(RoomMediaActionsStand, PickedPhotosOpenThePhotoDialogWithTheTypedCaptionAndItsSendPostsOneAlbum) {
    connectRoot();
    RoomPage& chat = openChat(roomId);
    RoomState& state = chat.state();
    images = {photoOf("sea.png", Qt::blue), photoOf("forest.png", Qt::green)};
    // The caption is entered through the store before the photos are picked, as if the user had
    // typed first and then attached.
    state.onInputBarChanged(QStringLiteral("С выезда"));
    stand.clearRequests();

    // The action finishes with the dialog still open; the sending hangs on the dialog's confirm
    // button, not on this call.
    runSync(sendMultiphotosAction(actions(), &state));
    ASSERT_TRUE(spinUntil([&] { return showing(QStringLiteral("Выбраны 2 фото")); }));
    EXPECT_EQ(picks, 1);
    const auto* dialog = window.findChild<ZanthImagePickerDialog*>();
    ASSERT_NE(dialog, nullptr);
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    // The album is recognised by its message type in the request's body, as the path is the same
    // for other messages.
    ASSERT_TRUE(spinUntil([&] {
        for (const auto& request : stand.requests("/_matrix/client/v3/rooms/"))
            if (request.method == "PUT" && request.body.contains("m.multiphotos"))
                return true;
        return false;
    })) << "the photos go as one album";
    // Counted without further waiting once the album is out, so both uploads must have come before
    // it.
    EXPECT_EQ(stand.requests("/_matrix/media/").size(), 2u) << "both photos are uploaded";
    QByteArray album;
    for (const auto& request : stand.requests("/_matrix/client/v3/rooms/"))
        if (request.method == "PUT" && request.body.contains("m.multiphotos"))
            album = request.body;
    const boost::json::object content = boost::json::parse(album.toStdString()).as_object();
    EXPECT_EQ(content.at("body").as_string(), "С выезда") << "the caption typed before";
    EXPECT_FALSE(showing(QStringLiteral("Выбраны 2 фото")));

    // Nothing chosen: no dialog.
    images.clear();
    runSync(sendMultiphotosAction(actions(), &state));
    EXPECT_EQ(picks, 2);
    EXPECT_FALSE(showing(QStringLiteral("Ни одного фото не выбрано")));
}

TEST_F(RoomMediaActionsStand, MusicAsksForTheFilesWhenUnreadableAndTakesOnlyAFileUnderTwentyMebibytes) {
    connectRoot();
    RoomPage& chat = openChat(roomId);
    RoomState& state = chat.state();

    // Refused twice: the alert before asking, the notice after; no file dialog.
    RoomMediaActionsContext refused = actions();
    int asked = 0;
    refused.storageAccess = []() -> QCoro::Task<StorageAccess> { co_return StorageAccess::denied; };
    refused.requestStorage = [&asked]() -> QCoro::Task<StorageAccess> {
        ++asked;
        co_return StorageAccess::denied;
    };
    // Not run to its end here, because the action waits for dialogs that the test itself has to
    // answer. The tracker's done flag tells when it has returned.
    auto refusing = trackVoid(sendMusicAction(refused, &state));
    ASSERT_TRUE(spinUntil([&] { return showing(QStringLiteral("Доступ к файлам")); }));
    EXPECT_TRUE(showing(QStringLiteral("Приложению Люмо необходим доступ к вашим файлам, чтобы вы могли отправлять "
                                       "аудиосообщения в мессенджере")));
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    ASSERT_TRUE(spinUntil([&] { return showing(QStringLiteral("Нет доступа к файлам")); }));
    // The system is asked once, after the user agreed to the alert.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(showing(QStringLiteral("Разрешите доступ к файлам в настройках системы")));
    tap(labelled(&window, QStringLiteral("@idCancelBtn")));
    ASSERT_TRUE(spinUntil([&] { return refusing->done; }));
    // Without access the action must end before the picker is reached.
    EXPECT_EQ(picks, 0);
    EXPECT_FALSE(state.isSendMusicMode());

    // Allowed once asked ("limited" counts): the file dialog follows.
    RoomMediaActionsContext limited = actions();
    limited.storageAccess = []() -> QCoro::Task<StorageAccess> { co_return StorageAccess::denied; };
    limited.requestStorage = []() -> QCoro::Task<StorageAccess> { co_return StorageAccess::limited; };
    auto allowing = trackVoid(sendMusicAction(limited, &state));
    ASSERT_TRUE(spinUntil([&] { return showing(QStringLiteral("Доступ к файлам")); }));
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    ASSERT_TRUE(spinUntil([&] { return allowing->done; }));
    // Access is granted, so the picker opens, but the audio list is still empty at this point and
    // the music mode stays off.
    EXPECT_EQ(picks, 1) << "nothing chosen: nothing to send";
    EXPECT_FALSE(state.isSendMusicMode());

    // Twenty mebibytes are 20 * 1024 * 1024 = 20,971,520 bytes. A file of exactly that size is
    // refused and one byte less is taken, so the limit itself is excluded.
    const struct {
        qint64 size;
        bool taken;
    } sizes[] = {{20971520, false}, {20971519, true}};
    // The refused file comes first, so the mode is seen to stay off before the second file turns
    // it on; the cover checks below then work with that music.
    for (const auto& c : sizes) {
        audio = {fileOf(QStringLiteral("song%1.mp3").arg(c.size), c.size)};
        auto picking = trackVoid(sendMusicAction(actions(), &state));
        // The refusal's dialog holds the action open, so it has to be closed before done can
        // become true. The accepted file shows none.
        if (!c.taken) {
            ASSERT_TRUE(spinUntil([&] { return showing(QStringLiteral("Не удалось загрузить файл")); }));
            EXPECT_TRUE(showing(QStringLiteral(
                "Аудиосообщение слишком большое. Доступный размер аудиофаййла - не более 20 МБ.")));
            tap(labelled(&window, QStringLiteral("@idModalBtn")));
        }
        ASSERT_TRUE(spinUntil([&] { return picking->done; })) << c.size;
        EXPECT_EQ(state.isSendMusicMode(), c.taken) << c.size;
    }
    // The loop leaves the list with the second file, so this is the path of the one byte smaller
    // song.
    EXPECT_EQ(state.musicState().audio(), std::optional<QString>(audio.first()));

    // The cover: the picked picture, then none when the picker is cancelled.
    cover = {photoOf("cover.png", Qt::red)};
    runSync(fetchPhotoMusicAction(actions(), &state));
    EXPECT_EQ(state.musicState().coverPath(), std::optional<QString>(cover.first()));
    // The cover set just before is still there, so the second call shows that an empty pick
    // removes it and does not merely leave it.
    cover.clear();
    runSync(fetchPhotoMusicAction(actions(), &state));
    EXPECT_EQ(state.musicState().coverPath(), std::nullopt) << "a cancelled pick clears the cover";
    EXPECT_TRUE(stand.requests("/_matrix/media/").empty()) << "picking sends nothing";
}

TEST_F(RoomMediaActionsStand, AVoiceWithoutAMicrophoneSaysSoAndRecordsNothing) {
    // The recorder that has no microphone takes the place of the test's own, and is registered
    // before the chat opens as in the recording tests.
    voice = std::make_shared<VoiceRecordState>(std::make_unique<NoAudioRecorder>(), VoiceRecordState::kMaxDuration,
                                               recordings.path());
    ServiceRegistry::instance().registerSingleton<VoiceRecordState>(voice);
    connectRoot();
    RoomPage& chat = openChat(roomId);
    RoomState& state = chat.state();
    // The action stays open until its notice is answered, so it is tracked and its end is awaited
    // after the tap on cancel.
    auto starting = trackVoid(sendVoiceAction(actions(), &state));
    ASSERT_TRUE(spinUntil([&] { return showing(QStringLiteral("Нет доступа к микрофону")); }));
    EXPECT_TRUE(showing(ZanthMediaDialogs::microphoneText()));
    EXPECT_FALSE(voice->isRecording());
    EXPECT_FALSE(voice->isRecordGranted());
    tap(labelled(&window, QStringLiteral("@idCancelBtn")));
    ASSERT_TRUE(spinUntil([&] { return starting->done; }));
    EXPECT_FALSE(chat.bottomActions()->voiceActions()->isVisible()) << "the input row stays";
}

TEST_F(RoomChatActionsStand, TheScrollDownButtonShowsAwayFromTheNewestWithTheRoomsUnreadCount) {
    QString last;
    // Forty messages make the list taller than the page, otherwise there would be nothing to
    // scroll.
    for (int i = 0; i < 40; ++i)
        last = sendMessage(roomId, QStringLiteral("Сообщение %1").arg(i));
    connectRoot();
    RoomPage& chat = openChat(roomId);
    RoomState& state = chat.state();
    ASSERT_TRUE(spinUntil([&] { return eventOf(state, last).has_value(); }));
    ScrollDownFab* fab = chat.scrollDownButton();
    ASSERT_NE(fab, nullptr);
    EXPECT_FALSE(fab->isVisible()) << "at the newest end";
    // Moves the list as a user would, 600 pixels away from the newest end, which is where the
    // button has to appear.
    chat.timeline()->scrollByUser(600);
    ASSERT_TRUE(spinUntil([&] { return fab->isVisible(); }));

    const std::shared_ptr<Room> room = state.room();
    ASSERT_TRUE(room);
    // The count is set on the store's own room object, and the button has to notice the change by
    // itself. Zero must remove the badge altogether, not show a 0.
    room->setNotificationCount(5);
    ASSERT_TRUE(spinUntil([&] { return fab->badge() != nullptr; }));
    EXPECT_EQ(fab->badge()->text(), "5");
    room->setNotificationCount(0);
    ASSERT_TRUE(spinUntil([&] { return fab->badge() == nullptr; }));

    // A reply's banner opening over the field lifts the button with the list's foot, off the banner.
    const auto fabFoot = [&] { return fab->mapTo(&chat, QPoint(0, fab->height())).y(); };
    const auto bottomTop = [&] { return chat.bottomActions()->mapTo(&chat, QPoint(0, 0)).y(); };
    // Taken before the reply, so a smaller value afterwards means that the banner has pushed the
    // top of the bottom area up.
    const int before = bottomTop();
    state.replyAction(*eventOf(state, last));
    ASSERT_TRUE(spinUntil([&] { return bottomTop() < before; })) << "the banner opened";
    ASSERT_TRUE(spinUntil([&] { return fabFoot() <= bottomTop(); }))
        << "the button's foot at " << fabFoot() << ", the banner's top at " << bottomTop();
    EXPECT_TRUE(fab->isVisible());
}

// The user switches the theme with a chat open: its header, its messages and its input take the
// new theme's colours, as a chat opened in that theme shows them, both ways.
TEST_F(RoomChatActionsStand, ASwitchOfTheThemeRecoloursTheOpenChatAsOneOpenedInTheNewTheme) {
    // The messages get fixed times ten minutes back and one second apart, so the two chats being
    // compared show the same messages at the same times.
    const QDateTime at = QDateTime::currentDateTime().addSecs(-600);
    QString last;
    for (int i = 0; i < 3; ++i)
        last = sendMessage(roomId, QStringLiteral("Сообщение %1").arg(i), at.addSecs(i));
    connectRoot();
    // Waits until the chat is complete: the last message is in the state, its row is in the list
    // and the loading text has gone. Two chats compared at different stages would differ for
    // reasons other than the theme.
    const auto open = [this, &last] {
        RoomPage& chat = openChat(roomId);
        EXPECT_TRUE(spinUntil([&] { return eventOf(chat.state(), last).has_value(); }));
        EXPECT_TRUE(spinUntil([&] {
            return chat.timeline()->rowOfEvent(last) != nullptr &&
                   textsShowing(&chat, QStringLiteral("Загрузка...")).isEmpty();
        }));
        // Lets the events still queued be handled, so that layout and colours are up to date when
        // they are read.
        QCoreApplication::processEvents();
    };
    for (const auto& [from, to] : {std::pair{Brightness::light, Brightness::dark},
                                  std::pair{Brightness::dark, Brightness::light}}) {
        // Adds the direction to each failure message in this round, as both rounds run the same
        // checks.
        SCOPED_TRACE(to == Brightness::dark ? "to the dark theme" : "to the light theme");
        kit.setBrightness(from);
        open();
        kit.setBrightness(to);
        QCoreApplication::processEvents();
        // The reading and the picture are plain values, so they survive the page, which is
        // destroyed before the chat to compare with is opened.
        const QStringList switched = colourReading(page.get());
        const QImage messages = page->timeline()->grab().toImage();
        // The old page has to go before open(), which replaces the registry the page was built
        // from.
        page.reset();
        // The theme is already the new one here, so this chat never had the old colours and serves
        // as the pattern for the switched one.
        open();
        const QStringList differences = readingDifferences(switched, colourReading(page.get()));
        EXPECT_TRUE(differences.isEmpty()) << differences.join('\n').toStdString();
        // The messages paint their own texts and bubbles: the pictures of both lists agree.
        const QImage fresh = page->timeline()->grab().toImage();
        // Not a single pixel may differ, so a bubble or text painted from a remembered colour of
        // the old theme is caught.
        EXPECT_EQ(differingPixels(messages, fresh), 0);
        // The next round sets its starting theme with no page open, so its chat is built in that
        // theme from the beginning.
        page.reset();
    }
}
