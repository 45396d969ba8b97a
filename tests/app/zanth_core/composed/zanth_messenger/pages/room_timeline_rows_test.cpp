// The chat screen as the program builds it draws its timeline with the message views: a text as a
// bubble with its body, the room's creation as a system line; a message's menu, its reactions and
// its deletion reach the server.

#include "app/zanth_core/composed/zanth_messenger/stores/room_admin_fixture.h"

#include "zanth_common/router/route_tree.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/service_registry.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/stores/logs_state.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/utils/helpers.h"
#include "zanth_messenger/module/messenger_message_rows.h"
#include "zanth_messenger/module/messenger_room_routes.h"
#include "zanth_messenger/pages/gallery/matrix_photo_gallery_page.h"
#include "zanth_messenger/router/messenger_pages.h"
#include "zanth_messenger/services/matrix_paths.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_messenger/ui/messages/message_reply_swiper.h"
#include "zanth_messenger/ui/player/zanth_music_player.h"
#include "zanth_messenger/pages/room/room_page.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/ui/messages/message_view.h"
#include "zanth_messenger/ui/messages/message_voice_view.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_messenger/ui/timeline/message_timeline_rows.h"
#include "zanth_messenger/ui/timeline/timeline_view.h"
#include "zanth_messenger/ui/users/read_users_popup.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/models/room.h"
#include "zanth_messenger/models/user.h"

#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_overlay.h"
#include "zanth_common/ui/kit/kit_accessibility.h"
#include "zanth_common/ui/primitives/accessible_role.h"

#include <QAccessible>
#include <boost/json.hpp>

using namespace messenger_stand;
using testsupport::labelled;
using testsupport::tap;
using testsupport::textsShowing;

namespace {

// The registry holds what the test owns; nothing is freed through it.
template <typename T> std::shared_ptr<T> borrowed(T& object) {
    // The deleter does nothing, so dropping the last copy leaves the object alone. The object
    // itself has to outlive whatever still reads it through the registry, which is why the tests
    // mind the order in which pages, registries and states go away.
    return std::shared_ptr<T>(&object, [](T*) {});
}

} // namespace

// Adds nothing to the base fixture but a suite name. The tests under it build the kit, router,
// registry and page as locals, so the page stands without a window, overlay host or dialogs around
// it.
class RoomTimelineRowsStand : public RoomAdminStand {};

// Follows one sent text and the room's own events from the server to drawn rows. The room state is
// initialized before the page exists, so the page opens on a room that is already loaded.
TEST_F(RoomTimelineRowsStand, TheChatsRowsAreMessageViewsForATextAndASystemEvent) {
    const QString textId = sendMessage(roomId, "Привет из ленты");
    MessengerState& state = connectRoot();
    // runSync drives the coroutine to its end, so the lines after it can rely on the room being
    // initialized instead of polling for it.
    runSync(state.getRoomState(roomId)->initialize(std::nullopt, std::nullopt, true));
    KitContext kit;
    ZanthRouter router(declareRouteTree());
    ServiceRegistry registry;
    registry.registerSingleton<KitContext>(borrowed(kit));
    registry.registerSingleton<MessengerState>(borrowed(state));
    registry.registerSingleton<ZanthRouter>(borrowed(router));

    // Declared after the registry, kit and router, so it is destroyed before them; the registry's
    // pointers do not keep those objects alive.
    RoomPage page(roomPageContext(registry), roomId);
    page.resize(800, 900);
    page.show();
    // The order of the conditions matters: timeline() can be null until the chat is up, and
    // rowOfEvent() is null until the row is made. The failure text guards the same null and prints
    // -1 rows when there is no timeline.
    ASSERT_TRUE(spinUntil([&] { return page.screen() == RoomPageScreen::chat && page.timeline() &&
                                       page.timeline()->rowOfEvent(textId) != nullptr; }))
        << "screen " << int(page.screen()) << ", rows " << (page.timeline() ? page.timeline()->shownRows().size() : -1);
    ASSERT_TRUE(spinUntil([&] {
        for (TimelineRow* row : page.timeline()->shownRows()) {
            // messageViewOf may give null for a row, so the result is checked before its dispatch
            // is read. One system row is enough; the test does not pin which room event it stands
            // for.
            const MessageView* view = messageViewOf(row);
            if (view && view->dispatch().element == MessageElement::system)
                return true;
        }
        return false;
    }));

    // Looked up again after the second wait, since rows can be rebuilt while events are processed
    // and an earlier pointer could be stale.
    const MessageView* text = messageViewOf(page.timeline()->rowOfEvent(textId));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->dispatch().element, MessageElement::bubble);
    EXPECT_EQ(text->dispatch().content, MessageContent::text);
    EXPECT_EQ(text->inputs().event.body(), "Привет из ленты");
    EXPECT_TRUE(text->isVisible());
    // The row is as high as its view measures it, and what a driver reads of it is the body.
    TimelineRow* row = page.timeline()->rowOfEvent(textId);
    // Measured at the width the view really has, because wrapped text changes height with width.
    // The comparison is "at least", which leaves the row free to add spacing around the view.
    EXPECT_GE(row->height(), text->heightForWidth(text->width()));
    EXPECT_EQ(row->property("text").toString(), "Привет из ленты");
    EXPECT_EQ(row->objectName(), "@idMSGText");
}

namespace {

// The chat screen in a window with the kit's dialog layer, as the program composes it.
class RoomMenusStand : public RoomAdminStand {
protected:
    // Brings up the whole screen and is meant to be called once in a test, since each call makes a
    // new host and page. Messages are usually sent before it, so they are already on the server
    // when the room is initialized. The services are registered before the page is built, because
    // roomPageContext takes them from the registry; a test that needs one more registers it before
    // calling this.
    void open(const QString& room) {
        // Reuses the connection if the test already has one; connecting a second time would leave
        // the test and the page looking at different states.
        MessengerState& state = root ? *root : connectRoot();
        runSync(state.getRoomState(room)->initialize(std::nullopt, std::nullopt, true));
        window.resize(900, 900);
        // The window is the host's parent and so deletes it; the raw pointer is just for reaching
        // it. The modals refer to this host and must go before it.
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        // Copies land in a list, so a test can compare them without touching the system clipboard.
        kit.setCopyToClipboard([this](const QString& text) { copied << text; });
        registry.registerSingleton<KitContext>(borrowed(kit));
        registry.registerSingleton<MessengerState>(borrowed(state));
        registry.registerSingleton<ZanthRouter>(borrowed(router));
        registry.registerSingleton<ZanthModals>(borrowed(*modals));
        page = new RoomPage(roomPageContext(registry), room, &window);
        page->resize(window.size());
        window.show();
    }
    void TearDown() override {
        // The page goes first, while the dialogs, the registry and the messenger state it was
        // built on are still there; the base fixture is torn down last. Deleting it here also
        // takes it off the window's children, so the window does not delete it again. If open()
        // never ran, the pointer is null and delete does nothing.
        delete page;
        modals.reset();
        RoomAdminStand::TearDown();
    }
    // Waits for the event's row to be drawn and returns its view, or null when the wait runs out,
    // so callers assert on the result. The pointer holds until the row is built again; after a
    // step that can rebuild rows, ask for it anew.
    MessageView* viewOf(const QString& eventId) {
        MessageView* view = nullptr;
        spinUntil([&] {
            view = page->timeline() ? messageViewOf(page->timeline()->rowOfEvent(eventId)) : nullptr;
            return view != nullptr;
        });
        return view;
    }
    // Walks the menu tree by titles joined with a slash, the same form menuTitles gives. For
    // "Ещё.../Удалить" the first step finds "Ещё..." at the top level, the search moves into its
    // subActions, and the second step finds "Удалить" there. Null means some step was missing. The
    // result points into the list passed in and lives no longer than it.
    static const ZanthQuickActionData* action(const QList<ZanthQuickActionData>& actions, const QString& path) {
        const QStringList steps = path.split(QLatin1Char('/'));
        const QList<ZanthQuickActionData>* level = &actions;
        const ZanthQuickActionData* found = nullptr;
        for (const QString& step : steps) {
            found = nullptr;
            for (const ZanthQuickActionData& a : *level) {
                // The scan does not stop at a match, so of two entries with the same title on one
                // level the later one is taken.
                if (a.title == step)
                    found = &a;
            }
            if (!found)
                return nullptr;
            level = &found->subActions;
        }
        return found;
    }
    // Picks the recorded sends of one event type in one room. The room id is encoded as the client
    // encodes it in a path, or it would not match. The slash after the type closes the segment, so
    // a longer type that begins with the same words is not counted; the transaction id follows it.
    std::vector<testsupport::RecordedRequest> sendsOf(const QString& room, const QString& type) {
        std::vector<testsupport::RecordedRequest> out;
        for (auto& request : stand.requests(QStringLiteral("/_matrix/client/"))) {
            if (request.method == "PUT" && request.path.contains(zanth::pathSegment(room) + "/send/" + type + "/"))
                out.push_back(std::move(request));
        }
        return out;
    }

    // Matches on the event being redacted and not on the room, as the event id already tells
    // messages apart. An empty result means no redaction has been requested since the requests
    // were last cleared.
    std::vector<testsupport::RecordedRequest> redactionsOf(const QString& eventId) {
        std::vector<testsupport::RecordedRequest> out;
        for (auto& request : stand.requests(QStringLiteral("/_matrix/client/"))) {
            if (request.method == "PUT" && request.path.contains("/redact/" + zanth::pathSegment(eventId) + "/"))
                out.push_back(std::move(request));
        }
        return out;
    }

    // Members are destroyed in reverse order, so the window and the host inside it go while the
    // kit, router and registry still exist. Keep these three above the window.
    KitContext kit;
    ZanthRouter router{declareRouteTree()};
    ServiceRegistry registry;
    QWidget window;
    // Owned by the window, not by the fixture.
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    // A child of the window that TearDown nonetheless deletes by hand, to have it gone before the
    // state it shows.
    RoomPage* page = nullptr;
    // Texts handed to the clipboard callback, oldest first.
    QStringList copied;
};

} // namespace

// Takes one message through its menu in a row: copy, react, reply, delete. The request log is
// cleared before each step that sends, so what is found afterwards belongs to that step.
TEST_F(RoomMenusStand, AnOwnMessagesMenuRepliesReactsAndDeletesOnTheServer) {
    const QString id = sendMessage(roomId, "Отчёт готов");
    open(roomId);
    MessageView* view = viewOf(id);
    ASSERT_NE(view, nullptr);
    RoomState& state = *root->getRoomState(roomId);
    ASSERT_NE(view->quickActionsWrap(), nullptr) << "a sent message has its menu";
    // A copy of the list, so the entries that action() points to stay valid even when the row is
    // rebuilt between steps.
    const QList<ZanthQuickActionData> actions = view->inputs().quickActions;
    // The list is compared whole and in order, so a new, missing or moved entry fails here. A
    // submenu's entries follow their parent as "parent/child".
    EXPECT_EQ(menuTitles(actions),
              QStringList({"Создать", "Создать/Задача", "Скопировать текст", "Ответить", "Редактировать",
                           "Закрепить сообщение", "Выбрать", "Ещё...", "Ещё.../Добавить в избранное",
                           "Ещё.../Переслать", "Ещё.../Удалить"}));
    EXPECT_TRUE(view->inputs().isReactions);

    // A message that can be answered is swiped for it.
    EXPECT_NE(replySwiperOf(page->timeline()->rowOfEvent(id)), nullptr);

    action(actions, "Скопировать текст")->onTap();
    EXPECT_EQ(copied, QStringList({"Отчёт готов"}));

    // A reaction from the menu's strip is sent as an annotation of the message.
    stand.clearRequests();
    // Calls the row's callback directly; the strip itself is not opened. The send finishes later,
    // hence the wait before the request is read.
    view->inputs().onReaction("🔥");
    ASSERT_TRUE(spinUntil([&] { return !sendsOf(roomId, "m.reaction").empty(); }));
    const auto reactions = sendsOf(roomId, "m.reaction");
    const auto relates = bodyOf(reactions.at(0)).at("m.relates_to").as_object();
    EXPECT_EQ(relates.at("rel_type").as_string(), "m.annotation");
    EXPECT_EQ(relates.at("event_id").as_string(), id.toStdString());
    EXPECT_EQ(relates.at("key").as_string(), "🔥");

    // "Ответить" puts the message into the input's reply; what is sent then replies to it.
    action(actions, "Ответить")->onTap();
    // Asserted rather than expected, as the next line dereferences the optional.
    ASSERT_TRUE(state.replyEvent().has_value());
    EXPECT_EQ(state.replyEvent()->eventId(), id);
    stand.clearRequests();
    state.setInputText(QStringLiteral("Спасибо"));
    // Runs to completion, so the request is already recorded when it is counted below, with no
    // polling needed.
    runSync(state.sendText());
    const auto sends = sendsOf(roomId, "m.room.message");
    // Exactly one send: a reply posted twice, or as a separate plain message, would fail here.
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(bodyOf(sends[0]).at("m.relates_to").at("m.in_reply_to").at("event_id").as_string(), id.toStdString());

    // "Удалить" asks first; "Да" redacts the message on the server.
    stand.clearRequests();
    // The reaction and the reply may have rebuilt the row since the view was first found, so the
    // deletion uses the current view's menu.
    view = viewOf(id);
    action(view->inputs().quickActions, "Ещё.../Удалить")->onTap();
    // The dialog comes up after the tap returns, so its button is awaited. It is searched from the
    // window, because dialogs are laid over the page and not inside it.
    ASSERT_TRUE(spinUntil([&] { return labelled(&window, QStringLiteral("@idConfirmBtn")) != nullptr; }));
    EXPECT_FALSE(textsShowing(&window, QStringLiteral("Удаление сообщения")).isEmpty());
    EXPECT_TRUE(redactionsOf(id).empty()) << "nothing is deleted before the answer";
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    ASSERT_TRUE(spinUntil([&] { return !redactionsOf(id).empty(); }));
}

// "Прочли" under the last message opens the pop-up of its readers, each under their name.
TEST_F(RoomMenusStand, TheReadersEntryOfTheLastMessageOpensTheirPopup) {
    const QString room = makeRoom(kLogin, R"("name": "Чтение", "members": ["anna.sokolova@go.lumo.test"])");
    const QString id = sendMessage(room, "Кто прочёл?");
    // The receipt is placed in Anna's name before the room is opened, since the connected user's
    // own reading would not make her a reader.
    stand.control("POST", "/_stand/homeserver/receipt",
                  R"({"user": "anna.sokolova@go.lumo.test", "roomId": ")" + room.toUtf8() + R"(", "eventId": ")" +
                      id.toUtf8() + R"("})");
    open(room);
    // Finds the entry afresh on each call and returns a copy of its callback, which stays callable
    // if the row is rebuilt afterwards. An empty function stands for "not there yet", both without
    // a view and without the entry.
    const auto readersEntry = [&]() -> std::function<void()> {
        MessageView* view = viewOf(id);
        if (!view)
            return {};
        // Matched by its beginning, so what the title says after the colon is not pinned.
        for (const ZanthQuickActionData& a : view->inputs().quickActions)
            if (a.title.startsWith(QStringLiteral("Прочли: ")))
                return a.onTap;
        return {};
    };
    std::function<void()> tapReaders;
    // The row can be drawn before the receipt has reached it, so the menu is polled and not just
    // the view.
    ASSERT_TRUE(spinUntil([&] {
        tapReaders = readersEntry();
        return bool(tapReaders);
    })) << "the last message read by a member offers its readers";
    tapReaders();
    ReadUsersPopup* popup = nullptr;
    // The pop-up may exist before it is on screen; both are waited for, and findChild is repeated
    // until it finds one.
    ASSERT_TRUE(spinUntil([&] {
        popup = window.findChild<ReadUsersPopup*>();
        return popup && popup->isVisible();
    }));
    EXPECT_FALSE(textsShowing(popup, QStringLiteral("Сообщение прочли:")).isEmpty());
    EXPECT_FALSE(textsShowing(popup, QStringLiteral("Соколова Анна")).isEmpty());
}

// The unlocked request log adds "Информация по комнате" to the chat's app bar; it opens the
// room's source page for the open room.
TEST_F(RoomMenusStand, TheUnlockedRequestLogOffersTheRoomsSourcePage) {
    // Registered before open(), because the page's context is made from the registry there and the
    // app bar's button depends on this state.
    LogsState logs;
    registry.registerSingleton<LogsState>(borrowed(logs));
    QStringList opened;
    // MessengerPages is one instance for the whole process, so this handler replaces the real
    // source page for as long as it is set. It records the requested room and finishes at once
    // with an empty result.
    MessengerPages::instance().setRouteless(
        routeless::roomSource, [&opened](ZanthRouter&, const RoutelessPage& request) -> QCoro::Task<QVariant> {
            opened << request.roomId;
            co_return QVariant();
        });
    open(roomId);
    ZanthIconButton* source = nullptr;
    // Waits for the chat screen as well as the button, so that the hidden state checked next
    // belongs to the finished app bar and not to a page still loading.
    ASSERT_TRUE(spinUntil([&] {
        source = page->findChild<ZanthIconButton*>(QStringLiteral("RoomPage__roomSourceButton"));
        return source && page->screen() == RoomPageScreen::chat;
    }));
    // isHidden() tells whether the button itself was hidden. isVisible() would also be false
    // because of a hidden parent and would prove less.
    EXPECT_TRUE(source->isHidden()) << "not while the log is locked";
    // The log is unlocked by repeated taps on a label; after five of them it has to count as
    // unlocked, which is asserted next.
    for (int i = 0; i < 5; ++i)
        logs.tapLabel();
    ASSERT_TRUE(logs.isViewLogs());
    // The same button pointer is watched through unlocking and locking, so the page must show and
    // hide this button and not build a new one.
    ASSERT_TRUE(spinUntil([&] { return !source->isHidden(); }));
    EXPECT_EQ(source->toolTip(), QStringLiteral("Информация по комнате"));
    tap(source);
    ASSERT_TRUE(spinUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{roomId});
    // Locking has to work on an open page too: the button goes away without the room being
    // reopened.
    logs.hideLogs();
    EXPECT_TRUE(spinUntil([&] { return source->isHidden(); }));
    // Takes the handler out of the shared instance. It holds a reference to this test's local
    // list, which is gone once the test returns.
    MessengerPages::instance().setRouteless(routeless::roomSource, nullptr);
}

// Covers the other side of the menu, a message by someone else in a room the user created, and the
// dialog's "no" branch, where nothing may reach the server.
TEST_F(RoomMenusStand, AMembersMessageTakesAThumbOnADoubleClickAndAnAnsweredNoKeepsIt) {
    const QString pavel = QStringLiteral("pavel.kuznetsov@rf.lumo.test");
    const QString room = makeRoom(kLogin, R"("name": "Комната", "members": [")" + pavel.toUtf8() + "\"]");
    // Sent through the stand's control call because the client under test is signed in as another
    // user. The reply carries the new event's id, which is what the rows are found by.
    const QByteArray sent = stand.control(
        "POST", "/_stand/homeserver/send",
        R"({"sender": ")" + pavel.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
            R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": "Привет"}})");
    const QString id =
        QString::fromStdString(std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    open(room);
    MessageView* view = viewOf(id);
    ASSERT_NE(view, nullptr);
    const QStringList titles = menuTitles(view->inputs().quickActions);
    // value(0) gives an empty string for an empty list, so a missing menu fails the comparison
    // instead of crashing.
    EXPECT_EQ(titles.value(0), "Открыть профиль");
    EXPECT_FALSE(titles.contains("Редактировать"));
    // The room's creator deletes any message of the group.
    EXPECT_TRUE(titles.contains("Ещё.../Удалить"));

    stand.clearRequests();
    // On the text itself, as a person double-clicks the bubble.
    ASSERT_NE(view->content(), nullptr);
    // The centre of the content is expressed in the view's coordinates, childAt then finds the
    // deepest widget there, and the click is translated into that widget's own coordinates. The
    // double click so starts where a real one would and has to find its way up to the handler.
    const QPoint inside = view->content()->mapTo(view, view->content()->rect().center());
    QWidget* target = view->childAt(inside);
    ASSERT_NE(target, nullptr);
    QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFrom(view, inside));
    ASSERT_TRUE(spinUntil([&] { return !sendsOf(room, "m.reaction").empty(); }));
    EXPECT_EQ(bodyOf(sendsOf(room, "m.reaction").at(0)).at("m.relates_to").at("key").as_string(), "👍");

    // The reaction may have rebuilt the row, so the view is asked for again.
    view = viewOf(id);
    action(view->inputs().quickActions, "Ещё.../Удалить")->onTap();
    ASSERT_TRUE(spinUntil([&] { return labelled(&window, QStringLiteral("@idCancelBtn")) != nullptr; }));
    tap(labelled(&window, QStringLiteral("@idCancelBtn")));
    // Waits until the dialog is gone, so the check for redactions comes after the answer has been
    // taken and not while the question is still open.
    ASSERT_TRUE(spinUntil([&] { return labelled(&window, QStringLiteral("@idConfirmBtn")) == nullptr; }));
    EXPECT_TRUE(redactionsOf(id).empty());
}

// The message on the server is a plain text that just supplies a row. The photos are made up here
// and passed to the row's callback, so the test covers the way from that callback to the gallery
// and back to deletion, not the drawing of a photo.
TEST_F(RoomMenusStand, APhotoTapOpensTheGalleryOverTheWindowAtThatPhoto) {
    const QString id = sendMessage(roomId, "Фото");
    open(roomId);
    // Puts the gallery's opener into the process-wide page table. It is given the registry after
    // open() has filled it with the state, router and dialogs.
    installMessengerGalleryOpener(registry);
    ASSERT_TRUE(MessengerPages::instance().hasRouteless(routeless::photoGallery));
    MessageView* view = viewOf(id);
    ASSERT_NE(view, nullptr);
    QList<PhotoMessage> photos;
    for (int i = 0; i < 3; ++i) {
        PhotoMessage photo;
        photo.name = QStringLiteral("p%1.jpg").arg(i);
        photo.url = QStringLiteral("mxc://lumo.test/p%1").arg(i);
        photo.width = 800;
        photo.height = 600;
        photos << photo;
    }
    ASSERT_TRUE(view->inputs().onOpenPhotos);
    // The index counts from zero: of p0, p1 and p2, index 2 asks for the last, and the gallery
    // must report index 2 of length 3.
    view->inputs().onOpenPhotos(photos, 2, QStringLiteral("С выезда"));
    MatrixPhotoGalleryPage* gallery = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        gallery = window.findChild<MatrixPhotoGalleryPage*>();
        return gallery && gallery->isVisible();
    }));
    EXPECT_EQ(gallery->state().index(), 2);
    EXPECT_EQ(gallery->state().imagesLength(), 3);
    // The user's own photo message: the viewer offers forwarding and deleting it.
    EXPECT_TRUE(gallery->state().params().onShare);
    // Asserted because the steps below go through it; without a delete callback there would be no
    // dialog to wait for.
    ASSERT_TRUE(gallery->state().params().onDelete);
    // The viewer's delete control is hit by position, 32 pixels from the left edge and 20 above
    // the bottom. The confirmation that follows shows the click found it; if the viewer's bottom
    // bar is laid out differently, this point has to move with it.
    QTest::mouseClick(gallery, Qt::LeftButton, {}, QPoint(32, gallery->height() - 20));
    ASSERT_TRUE(spinUntil([&] { return labelled(&window, QStringLiteral("@idConfirmBtn")) != nullptr; }));
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    // The photos carry no event of their own here, so the redaction has to name the message whose
    // row opened the gallery.
    ASSERT_TRUE(spinUntil([&] { return !redactionsOf(id).empty(); }));
    // Escape closes it, as any full-window layer.
    QPointer<MatrixPhotoGalleryPage> shown(gallery);
    QTest::keyClick(gallery, Qt::Key_Escape);
    // Closing may hide the gallery or delete it. The guarded pointer turns null on deletion, so
    // either outcome ends the wait without reading a dead widget.
    ASSERT_TRUE(spinUntil([&] { return !shown || !shown->isVisible(); }));
}

TEST_F(RoomMenusStand, SelectingMessagesTurnsTheRowsIntoTicksThatAClickToggles) {
    const QString first = sendMessage(roomId, "Первое");
    const QString second = sendMessage(roomId, "Второе");
    open(roomId);
    RoomState& state = *root->getRoomState(roomId);
    MessageView* view = viewOf(first);
    ASSERT_NE(view, nullptr);
    // This entry does two things: it switches the mode on and selects the message it was chosen
    // from, which is why the first id is already in the list below.
    action(view->inputs().quickActions, "Выбрать")->onTap();
    ASSERT_TRUE(state.selectMode());
    // The rows are built again without menus, swipes or insets; a click anywhere on one toggles it.
    ASSERT_TRUE(spinUntil([&] {
        // Looks at the row of the other message, so the wait ends only when the mode has reached
        // rows beyond the one whose menu was used.
        MessageView* shown = messageViewOf(page->timeline()->rowOfEvent(second));
        return shown && shown->inputs().allActionsDisabled && !shown->quickActionsWrap() &&
               !replySwiperOf(page->timeline()->rowOfEvent(second));
    }));
    // Gives the selected ids in the order the state keeps them, which is the order of selection;
    // the comparisons below depend on it.
    const auto ids = [&] {
        QStringList out;
        for (const Event& e : state.selectedEvents())
            out << e.eventId();
        return out;
    };
    EXPECT_EQ(ids(), QStringList({first}));
    // Whatever the click lands on inside the row (the text, the bubble), the row takes it.
    const auto click = [&](const QString& id, QPoint at) {
        TimelineRow* row = page->timeline()->rowOfEvent(id);
        // childAt passes over widgets that are transparent to the mouse, so null means nothing
        // lies between the pointer and the row. Were a child found, a real click would go to it,
        // although the click sent to the row below would still toggle.
        QWidget* target = row->childAt(at);
        EXPECT_EQ(target, nullptr) << "a part of the view takes the click";
        QTest::mouseClick(row, Qt::LeftButton, {}, at);
    };
    MessageView* shown = messageViewOf(page->timeline()->rowOfEvent(second));
    // The bubble's centre is given in the view's coordinates and has to be mapped to the row's,
    // since the view may be inset within the row.
    click(second, shown->mapTo(page->timeline()->rowOfEvent(second), shown->bubbleRect().center()));
    EXPECT_EQ(ids(), QStringList({first, second}));
    // Near the row's corner this time. The first message was selected already, so the click takes
    // it out and the list goes from first and second to second alone.
    click(first, QPoint(5, 5));
    EXPECT_EQ(ids(), QStringList({second}));
}

// In selection mode the keys do what a click does: Space adds or removes the message the arrows
// stand on, whichever row the mode's rebuild made for it.
TEST_F(RoomMenusStand, InSelectionModeSpaceTogglesTheMessageTheArrowsStandOn) {
    const QString first = sendMessage(roomId, "Первое");
    const QString second = sendMessage(roomId, "Второе");
    const QString third = sendMessage(roomId, "Третье");
    open(roomId);
    RoomState& state = *root->getRoomState(roomId);
    // Held through the whole test: the mode rebuilds the rows, while the timeline and its current
    // event have to survive.
    TimelineView* timeline = page->timeline();
    // The window is made active before focus is set, as a widget gets keyboard focus only in the
    // active window.
    QApplication::setActiveWindow(timeline->window());
    timeline->setFocus();
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(timeline, key);
        // Lets work queued by a key run before the next key or check, so each press starts from a
        // settled timeline.
        QCoreApplication::processEvents();
    };
    // End goes to the newest message, the third, and Up steps back to the second. The assertion
    // fixes this starting point for the moves that follow.
    press(Qt::Key_End);
    press(Qt::Key_Up);
    ASSERT_EQ(timeline->currentEvent(), second);
    MessageView* view = viewOf(second);
    ASSERT_NE(view, nullptr);
    action(view->inputs().quickActions, "Выбрать")->onTap();
    ASSERT_TRUE(state.selectMode());
    // Waits for a row other than the selected one, so the arrows below move over rows already
    // built for the mode.
    ASSERT_TRUE(spinUntil([&] {
        MessageView* shown = messageViewOf(timeline->rowOfEvent(first));
        return shown && shown->inputs().allActionsDisabled;
    }));
    const auto ids = [&] {
        QStringList out;
        for (const Event& e : state.selectedEvents())
            out << e.eventId();
        return out;
    };
    ASSERT_EQ(ids(), QStringList({second}));
    // Moving alone must not select: Up goes from the second to the first and Space adds it, giving
    // second, first. Two steps down reach the third, passing the selected second without changing
    // it; Space adds the third and another Space removes it.
    press(Qt::Key_Up);
    EXPECT_EQ(timeline->currentEvent(), first);
    press(Qt::Key_Space);
    EXPECT_EQ(ids(), QStringList({second, first}));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(timeline->currentEvent(), third);
    press(Qt::Key_Space);
    EXPECT_EQ(ids(), QStringList({second, first, third}));
    press(Qt::Key_Space);
    EXPECT_EQ(ids(), QStringList({second, first}));
}

// Sends a music message whose single track sits in its "extra" list, then calls the callback the
// title uses. Two effects are checked: the shared media state names the track as playing, and the
// sheet opens over the window.
TEST_F(RoomMenusStand, AMusicTitlePlaysTheTrackAndOpensThePlayerSheet) {
    const QByteArray sent = stand.control(
        "POST", "/_stand/homeserver/send",
        R"({"sender": ")" + kLogin.toUtf8() + R"(", "roomId": ")" + roomId.toUtf8() +
            R"(", "type": "m.room.message", "content": {"msgtype": "m.music", "body": "", "extra": [{"msgtype": "m.audio",
                "body": "Утренняя песня.mp3", "filename": "Утренняя песня.mp3", "url": "mxc://lumo.test/song", "info": {"size": 3200, "mimetype": "audio/mpeg"}}]}})");
    const QString id =
        QString::fromStdString(std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    open(roomId);
    MessageView* view = viewOf(id);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->dispatch().content, MessageContent::music);
    ASSERT_TRUE(view->inputs().onOpenMusic);
    // The track is read from the event the row holds. Its playing id is then the message's event
    // id, by which the row and the player can recognise the same track.
    view->inputs().onOpenMusic(AudioMessage::fromEvent(view->inputs().event, roomId));
    // The track is the playing media from the tap on, whatever its file does later.
    EXPECT_EQ(root->mediasState().playingId(), std::optional<QString>(id));
    ZanthMusicPlayer* sheet = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        sheet = window.findChild<ZanthMusicPlayer*>();
        return sheet && sheet->isVisible();
    }));
    EXPECT_EQ(sheet->objectName(), "ZanthMusicPlayer") << "the messenger's own player sheet";
    EXPECT_EQ(sheet->title(), "Утренняя песня.mp3");
}

// The transcript comes with the event in "speech_to_text". Unfolding it has to change three things
// together: the voice view, the height the timeline gives the row, and the media state that
// outlives the row.
TEST_F(RoomMenusStand, AVoiceTranscriptUnfoldsInTheRowAndStaysSoWhenTheRowIsBuiltAgain) {
    const QByteArray sent = stand.control(
        "POST", "/_stand/homeserver/send",
        R"({"sender": ")" + kLogin.toUtf8() + R"(", "roomId": ")" + roomId.toUtf8() +
            R"(", "type": "m.room.message", "content": {"msgtype": "m.audio", "body": "voice.ogg", "url": "mxc://lumo.test/v",
                "info": {"duration": 9000, "speech_to_text": "Начинайте без меня, буду через десять минут."}}})");
    const QString id =
        QString::fromStdString(std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    open(roomId);
    // The row may be built again from a later copy of the event; each look finds the current view.
    const auto voiceNow = [&]() -> MessageVoiceView* {
        MessageView* view = viewOf(id);
        return view ? qobject_cast<MessageVoiceView*>(view->content()) : nullptr;
    };
    // Being visible is not enough: the view needs a real width, or the toggle's rectangle and the
    // folded height taken below would come from an unfinished layout.
    ASSERT_TRUE(spinUntil([&] {
        const MessageVoiceView* voice = voiceNow();
        return voice && voice->isVisible() && voice->width() > 100;
    }));
    TimelineView& timeline = *page->timeline();
    // The height the timeline has reserved for the folded row; the unfolded row is compared with
    // it, so it must be read before the click.
    const int folded = timeline.itemRect(timeline.itemOfEvent(id)).height();

    // Guarded, as the click may lead to a rebuilt row and so a deleted view; it is looked up again
    // once the height has grown.
    QPointer<MessageVoiceView> voice = voiceNow();
    ASSERT_FALSE(voice->isTranscriptShown());
    QTest::mouseClick(voice, Qt::LeftButton, {}, voice->toggleRect().center().toPoint());
    // The timeline measures the row again: the transcript is drawn in the row, not cut off below it.
    ASSERT_TRUE(spinUntil([&] { return timeline.itemRect(timeline.itemOfEvent(id)).height() > folded; }));
    voice = voiceNow();
    ASSERT_NE(voice, nullptr);
    EXPECT_TRUE(voice->isTranscriptShown());
    EXPECT_TRUE(voice->transcript()->isVisible());
    MessageView* view = viewOf(id);
    // The transcript's bottom edge, mapped from the voice view into the message view, must not
    // pass the view's own bottom, or its last lines would be clipped.
    EXPECT_LE(voice->mapTo(view, voice->transcript()->geometry().bottomLeft()).y(), view->height());
    EXPECT_GE(timeline.rowOfEvent(id)->height(), timeline.itemRect(timeline.itemOfEvent(id)).height());
    const MediaMessageState* state = nullptr;
    // Finds the player state kept for this event. The unfolded flag lives there and not just in
    // the widget, which is what lets a new row start unfolded.
    for (const MediaMessageState* s : root->mediasState().states()) {
        if (s->media().eventId() == id)
            state = s;
    }
    ASSERT_NE(state, nullptr) << "the toggle reached no player state";
    EXPECT_TRUE(state->isTextDisplayed());

    // A row built again from the event shows the transcript as the user left it.
    timeline.redrawRows();
    MessageView* rebuilt = viewOf(id);
    ASSERT_NE(rebuilt, nullptr);
    auto* again = qobject_cast<MessageVoiceView*>(rebuilt->content());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isTranscriptShown());
}

// Makes a row outside the page with the view-only context and compares what is left: link and
// mention handling stays, while menu, reply swipe, reaction and double tap are absent.
TEST_F(RoomMenusStand, ViewOnlyRowsOpenLinksButActOnTheRoomInNothing) {
    const QString id = sendMessage(roomId, "Смотри [план](https://example.test/p)");
    open(roomId);
    ASSERT_NE(viewOf(id), nullptr);
    // Taken out of the loaded history by id; the wait for its view just above ensures the event is
    // there to be dereferenced.
    const Event event = *root->getRoomState(roomId)->historyState()->getEventById(id);
    MessageTimelineRowFactory rows(viewOnlyRowsContext(registry));
    // With no parent given, the row belongs to the unique_ptr. The factory first chooses the kind
    // of row for the event, and the row shows nothing of it until setEvent passes the event in.
    std::unique_ptr<TimelineRow> row(rows.create(rows.kindOf(event), nullptr));
    row->setEvent(event, std::nullopt);
    const MessageView* view = messageViewOf(row.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->quickActionsWrap(), nullptr);
    EXPECT_EQ(replySwiperOf(row.get()), nullptr);
    // These callbacks are empty functions and not ones that do nothing: an empty callback is how
    // the view learns that the action is not offered.
    EXPECT_FALSE(view->inputs().onReaction);
    EXPECT_FALSE(view->inputs().onDoubleTap);
    EXPECT_EQ(view->inputs().serverId, root->serverId()) << "links and mentions are still read";
    EXPECT_TRUE(view->inputs().textActions.openLinkSheet);
    EXPECT_EQ(rows.generation(), 0);
}

// Changes a member's name under a row that is already drawn, and expects the sender line to follow
// without the room being reopened.
TEST_F(RoomTimelineRowsStand, ARowDrawnBeforeAMembersNameArrivesShowsTheNameOnceItDoes) {
    const QString group = makeRoom(kLogin, R"("name": "Имена", "members": ["anna.sokolova@go.lumo.test"])");
    const QByteArray sent = stand.control(
        "POST", "/_stand/homeserver/send",
        R"({"sender": "anna.sokolova@go.lumo.test", "roomId": ")" + group.toUtf8() +
            R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": "Я здесь"}})");
    const QString said =
        QString::fromStdString(std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    MessengerState& state = connectRoot();
    runSync(state.getRoomState(group)->initialize(std::nullopt, std::nullopt, true));
    KitContext kit;
    ZanthRouter router(declareRouteTree());
    ServiceRegistry registry;
    registry.registerSingleton<KitContext>(borrowed(kit));
    registry.registerSingleton<MessengerState>(borrowed(state));
    registry.registerSingleton<ZanthRouter>(borrowed(router));
    RoomPage page(roomPageContext(registry), group);
    page.resize(800, 900);
    page.show();
    // Resolves the row anew on each call, since the change of name may rebuild it. An empty string
    // covers no timeline, no row and no sender line alike.
    const auto senderShown = [&]() -> QString {
        const MessageView* view = page.timeline() ? messageViewOf(page.timeline()->rowOfEvent(said)) : nullptr;
        return view && view->senderLine() ? view->senderLine()->name : QString();
    };
    ASSERT_TRUE(spinUntil([&] { return !senderShown().isEmpty(); }));
    // The room's own member load, started when the room opened, lands first: its list replaces
    // the members, and would replace the record below had it come back after it.
    ASSERT_TRUE(settleRooms());

    // The member's record as a later member load brings it, with a name the row has not seen.
    const MessageView* view = messageViewOf(page.timeline()->rowOfEvent(said));
    // The id is taken from the drawn event, so the new record is sure to concern the very sender
    // the row shows.
    const QString anna = view->inputs().event.senderId();
    const User renamed = User::fromState(boost::json::object{{"membership", "join"}, {"displayname", "Анна Новая"}},
                                         QStringLiteral("$renamed"), QDateTime::currentMSecsSinceEpoch(), group, anna,
                                         anna, QStringLiteral("m.room.member"));
    // Hands the room this one changed record directly, in place of a further load from the server.
    state.getRoomById(group)->handleParticipants({renamed});
    // Compared by its beginning, which leaves room for anything the sender line adds after the
    // name.
    EXPECT_TRUE(spinUntil([&] { return senderShown().startsWith("Анна Новая"); })) << senderShown().toStdString();
}

TEST_F(RoomMenusStand, PollsThatDoNotReadShowTheirFallbackAndTheRestOfTheRoomIsDrawn) {
    // Answers without a text id, with an id of another type, and a summary over answers that do
    // not read: each poll costs its own view only.
    const QByteArray contents[] = {
        R"({"text": "Вопрос?", "poll.start": {"question": {"text": "Вопрос?"}, "answers": [{"text": "Да"}, {"text": "Нет"}]}})",
        R"({"text": "Второй", "poll.start": {"answers": [{"id": 7, "text": "Да"}], "max_selections": "many"}})",
        R"({"poll.start": {"answers": [{"id": "a"}]}})",
    };
    QStringList polls;
    // Each content is spliced unchanged into a poll event, so the malformed parts reach the client
    // just as written.
    for (const QByteArray& content : contents) {
        const QByteArray sent = stand.control(
            "POST", "/_stand/homeserver/send",
            QByteArray(R"({"sender": ")") + kLogin.toUtf8() + R"(", "roomId": ")" + roomId.toUtf8() +
                R"(", "type": "m.poll.start", "content": )" + content + "}");
        polls << QString::fromStdString(std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    }
    // Sent after the polls, so its row shows that drawing went on past them. As a plain text it
    // must also keep its normal content kind.
    const QString after = sendMessage(roomId, "после опросов");
    open(roomId);
    MessageView* text = viewOf(after);
    ASSERT_NE(text, nullptr) << "the room was not drawn past the polls";
    EXPECT_EQ(text->dispatch().content, MessageContent::text);
    for (const QString& id : polls) {
        // Adds the poll's event id to a failure's output; the three turns of the loop would
        // otherwise look alike.
        SCOPED_TRACE(id.toStdString());
        MessageView* poll = viewOf(id);
        ASSERT_NE(poll, nullptr);
        EXPECT_EQ(poll->dispatch().content, MessageContent::failure);
        // The expected text comes from the same function the client uses, so the test checks that
        // the fallback is shown without fixing its wording.
        EXPECT_EQ(poll->dispatch().text, zanth::messenger::failMessageForUser(poll->inputs().event));
        // The row reads to a driver and a screen reader as the fallback it draws.
        TimelineRow* row = page->timeline()->rowOfEvent(id);
        EXPECT_EQ(row->property("text").toString(), poll->dispatch().text);
        EXPECT_TRUE(row->property(accessible::kLabel).toString().contains(poll->dispatch().text));
        // The menu offers nothing of a poll it cannot read.
        const QList<ZanthQuickActionData>& menu = poll->inputs().quickActions;
        // action() gives null for a title that is not in the menu, so null here means the entry is
        // absent.
        EXPECT_EQ(action(menu, QStringLiteral("Отменить голос")), nullptr);
        EXPECT_EQ(action(menu, QStringLiteral("Завершить опрос")), nullptr);
    }
}

// The post is written by the channel's owner and commented on twice by a member through a thread
// relation, which is what makes the line appear under it.
TEST_F(RoomMenusStand, AThreadLineUnderAPostIsAsWideAsItsBubble) {
    const QString channel = makeRoom(kLogin, R"("name": "Канал", "preset": "public_chat",
                                               "members": ["pavel.kuznetsov@rf.lumo.test"])");
    const QString postId = sendMessage(channel, "Пост с длинным текстом, чтобы пузырь был широким, шире линии комментариев");
    for (int i = 0; i < 2; ++i)
        stand.control("POST", "/_stand/homeserver/send",
                      R"({"sender": "pavel.kuznetsov@rf.lumo.test", "roomId": ")" + channel.toUtf8() +
                          R"(", "type": "m.comment", "content": {"msgtype": "m.text", "body": "комментарий",
                          "m.relates_to": {"rel_type": "m.thread", "event_id": ")" + postId.toUtf8() + R"("}}})");
    open(channel);
    MessageView* post = viewOf(postId);
    ASSERT_NE(post, nullptr);
    const TimelineRow* row = page->timeline()->rowOfEvent(postId);
    const QWidget* line = nullptr;
    // The lambda assigns and tests in one go: findChild runs again until the line exists, and the
    // found pointer is kept for the checks below.
    ASSERT_TRUE(spinUntil([&] { return (line = row->findChild<QWidget*>(QStringLiteral("MessageViewThreads"))); }));
    // A reply swiper hands its width on to the view only once it is resized itself; the line is
    // placed from the width the view is given, so "2 комментария" is never cut short.
    ASSERT_TRUE(spinUntil([&] { return post->width() > 0 && line->isVisible(); }));
    // The line follows the bubble but never goes under 180 pixels: a bubble 420 wide gives 420,
    // one 120 wide gives 180. The post's text is long so that the bubble sets the width.
    EXPECT_EQ(line->width(), std::max(post->bubbleRect().width(), 180));
    // Left edges are compared in the row's coordinates, because the bubble's rectangle is relative
    // to the view and the line's x to the row.
    EXPECT_EQ(line->x(), post->mapTo(row, post->bubbleRect().topLeft()).x());
}

namespace {

// Every interface under the given one, depth first in the reader's order.
void readerWalk(QAccessibleInterface* face, QList<QAccessibleInterface*>& out, int depth = 0) {
    // Null children are skipped, and the depth limit ends the walk even if some interface were to
    // list one of its ancestors as a child. The face is added before its children, which gives the
    // reading order.
    if (!face || depth > 40)
        return;
    out << face;
    for (int i = 0; i < face->childCount(); ++i)
        readerWalk(face->child(i), out, depth + 1);
}

} // namespace

TEST_F(RoomMenusStand, AScreenReaderReadsTheTimelineAsAListOfMessagesInScreenOrderEachOnceAsDrawn) {
    // Has to come before the first accessibility query below, so that the interfaces asked for are
    // the kit's own.
    installKitAccessibility();
    const QString pavel = QStringLiteral("pavel.kuznetsov@rf.lumo.test");
    const QString room = makeRoom(kLogin, R"("name": "Комната", "members": [")" + pavel.toUtf8() + "\"]");
    const QDateTime now = QDateTime::currentDateTime();
    // The event is built as JSON objects and serialized, so quotes or line breaks in a body would
    // be escaped. The time is passed along because the order of the messages and the time read
    // aloud are checked later.
    const auto sendAs = [&](const QString& sender, const QString& body, const QDateTime& when) {
        boost::json::object content{{"msgtype", "m.text"}, {"body", body.toStdString()}};
        boost::json::object send{{"sender", sender.toStdString()}, {"roomId", room.toStdString()},
                                 {"type", "m.room.message"}, {"content", content},
                                 {"originServerTs", when.toMSecsSinceEpoch()}};
        const QByteArray sent = stand.control("POST", "/_stand/homeserver/send",
                                              QByteArray::fromStdString(boost::json::serialize(send)));
        return QString::fromStdString(std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    };
    // A minute apart, so the three messages show different times: at 12:10 they stand at 12:07,
    // 12:08 and 12:09. This keeps the check for the second one's time from passing on a
    // neighbour's.
    const QDateTime first = now.addSecs(-180), second = now.addSecs(-120), third = now.addSecs(-60);
    const QString morning = sendAs(pavel, QStringLiteral("Доброе утро"), first);
    const QString formatted = sendAs(
        pavel, QStringLiteral("Отчёт **готов**, ссылка [отчёт](https://example.test/r), команда `make release`"),
        second);
    const QString mine = sendAs(kLogin, QStringLiteral("Принято"), third);
    open(room);
    for (const QString& id : {morning, formatted, mine})
        ASSERT_NE(viewOf(id), nullptr) << id.toStdString();
    TimelineView* timeline = page->timeline();

    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(timeline);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Сообщения");

    // The items are the rows in view, top to bottom, each answering to the list.
    QStringList names;
    // Starts at the lowest integer so the first item passes wherever it lies, even above the
    // visible top; each later item must not begin higher than the one before it.
    int lastTop = std::numeric_limits<int>::min();
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem) << item->text(QAccessible::Name).toStdString();
        // The link is checked in both directions: the list gives the item, and the item names the
        // timeline as its parent and is found at the same index.
        EXPECT_EQ(item->parent() ? item->parent()->object() : nullptr, timeline);
        EXPECT_EQ(list->indexOfChild(item), i);
        EXPECT_GE(item->rect().top(), lastTop);
        lastTop = item->rect().top();
        names << item->text(QAccessible::Name);
    }
    // indexOfChild gives -1 for an unknown item. Checking the first message against 0 is enough,
    // since the two comparisons after it then place the others above 0 as well.
    const auto indexOf = [&](const QString& eventId) {
        return int(list->indexOfChild(QAccessible::queryAccessibleInterface(timeline->rowOfEvent(eventId))));
    };
    ASSERT_GE(indexOf(morning), 0) << names.join(" | ").toStdString();
    EXPECT_LT(indexOf(morning), indexOf(formatted));
    EXPECT_LT(indexOf(formatted), indexOf(mine));

    // Each is read with its sender, its text as drawn and its time; the body's markup is not read.
    const QString hhmm = second.toString(QStringLiteral("HH:mm"));
    const QString read = names.value(indexOf(formatted));
    // The expected text stops before the command, so how inline code is read is left open, except
    // that its backticks must be gone.
    EXPECT_TRUE(read.contains(QStringLiteral("Отчёт готов, ссылка отчёт, команда ")) &&
                read.contains(hhmm) && !read.contains(QStringLiteral("**")) &&
                !read.contains(QStringLiteral("](")) && !read.contains(QLatin1Char('`')))
        << read.toStdString();
    const QString pavelsName = viewOf(morning)->inputs().event.senderName().value_or(QString());
    // An empty name would turn the next check into a search for a leading comma, so it is ruled
    // out first.
    ASSERT_FALSE(pavelsName.isEmpty());
    EXPECT_TRUE(read.startsWith(pavelsName + QStringLiteral(", "))) << read.toStdString();
    // The user's own message starts with its text: no sender name is read before it.
    EXPECT_TRUE(names.value(indexOf(mine)).startsWith(QStringLiteral("Принято, "))) << names.value(indexOf(mine)).toStdString();

    // Read once: nothing inside an item repeats its text; the link inside is a link of its own.
    QList<QAccessibleInterface*> under;
    readerWalk(list, under);
    // The search respects case, so "Отчёт" counts the message that begins with it and not the link
    // "отчёт" inside. A count of 2 would mean a child repeats its item's text, 0 that the text is
    // not read at all.
    for (const QString& word : {QStringLiteral("Доброе утро"), QStringLiteral("Отчёт"), QStringLiteral("Принято")}) {
        int count = 0;
        for (QAccessibleInterface* face : under)
            count += face->text(QAccessible::Name).contains(word) ? 1 : 0;
        EXPECT_EQ(count, 1) << word.toStdString();
    }
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(timeline->rowOfEvent(formatted));
    QStringList links;
    // Looks at the item's direct children, so the link has to be offered right under its message
    // and not deeper.
    for (int i = 0; i < item->childCount(); ++i)
        if (item->child(i)->role() == QAccessible::Link)
            links << item->child(i)->text(QAccessible::Name);
    EXPECT_EQ(links, QStringList{QStringLiteral("отчёт")});

    // Every button of the chat screen says what it does, the send button among them.
    QList<QAccessibleInterface*> all;
    readerWalk(QAccessible::queryAccessibleInterface(page), all);
    bool send = false;
    for (QAccessibleInterface* face : all) {
        // The order protects the cast: a face without an object, such as one standing for a part
        // of a widget, is skipped before the cast is made. Buttons that are not visible are
        // skipped too, as no reader reaches them.
        if (face->role() != QAccessible::Button || !face->object() ||
            !static_cast<QWidget*>(face->object())->isVisible())
            continue;
        const QString name = face->text(QAccessible::Name);
        // A label meant for test drivers does not count as a name, because a reader would speak it
        // aloud. The failure text gives class and object name to find the button by.
        EXPECT_FALSE(name.isEmpty() || accessible::isTestLabel(name))
            << face->object()->metaObject()->className() << " " << face->object()->objectName().toStdString();
        // The send button is recognised by the object name of its parent, which is where the label
        // sits.
        const QWidget* holder = static_cast<QWidget*>(face->object())->parentWidget();
        if (holder && holder->objectName() == QStringLiteral("@idSendMessageBtn")) {
            send = true;
            EXPECT_EQ(name, "Отправить");
        }
    }
    // Without this the test would pass even if the loop had never met the send button.
    EXPECT_TRUE(send);
}

// The menu of a member's message lifts the message as it is drawn: the bubble with its sender line
// and time, at the bubble's place, not the text alone in a square box.
TEST_F(RoomMenusStand, TheMenuLiftsTheWholeBubbleWithItsSender) {
    const QString pavel = QStringLiteral("pavel.kuznetsov@rf.lumo.test");
    const QString room = makeRoom(kLogin, R"("name": "Комната", "members": [")" + pavel.toUtf8() + "\"]");
    const QByteArray sent = stand.control(
        "POST", "/_stand/homeserver/send",
        R"({"sender": ")" + pavel.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
            R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": "Привет"}})");
    const QString id =
        QString::fromStdString(std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    open(room);
    MessageView* view = viewOf(id);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->quickActionsWrap(), nullptr);
    // A bubble that is not laid out yet has an empty rectangle, and grabbing that would give
    // nothing to compare with.
    ASSERT_TRUE(spinUntil([&] { return view->isVisible() && !view->bubbleRect().isEmpty(); }));
    const QRect bubble = view->bubbleRect();
    // The menu is attached to the text alone, and the bubble must be taller than that; otherwise a
    // copy of the text would pass for a copy of the bubble.
    ASSERT_GT(bubble.height(), view->quickActionsWrap()->height()) << "the bubble holds more than its text";
    // Grabbed before the menu opens, because the bubble's place is blank while it is lifted. Both
    // pictures are brought to one pixel format so their pixels can be compared directly.
    const QImage drawn = view->grab(bubble).toImage().convertToFormat(QImage::Format_RGB32);

    view->quickActionsWrap()->openByKeyboard();
    ZanthQuickActionsWrap::Overlay* overlay = nullptr;
    // The overlay, the lifted copy and its picture may arrive one after another, so each is
    // checked before the next is read.
    ASSERT_TRUE(spinUntil([&] {
        overlay = view->quickActionsWrap()->overlay();
        return overlay && overlay->activator() && !overlay->activator()->snapshot().isNull();
    }));
    const auto* copy = overlay->activator();
    EXPECT_EQ(copy->size(), bubble.size());
    // Both corners are mapped to the window, the one parent the overlay's copy and the chat's view
    // share.
    EXPECT_EQ(copy->mapTo(&window, QPoint(0, 0)), view->mapTo(&window, bubble.topLeft()))
        << "lifted from where the bubble stands";
    // Scaled to the first picture's size so that the loop below reads the same coordinates in
    // both, even if the snapshot was taken at another pixel density.
    const QImage lifted = copy->snapshot().toImage().convertToFormat(QImage::Format_RGB32).scaled(
        drawn.size());
    ASSERT_EQ(lifted.size(), drawn.size());
    qsizetype differing = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            differing += lifted.pixel(x, y) != drawn.pixel(x, y) ? 1 : 0;
    // Fewer than one pixel in a hundred may differ, which allows for small drawing differences: a
    // bubble of 200 by 60 has 12000 pixels, so up to 119 may. A missing sender line would change
    // far more.
    EXPECT_LT(differing, drawn.width() * drawn.height() / 100) << "the copy is the bubble as drawn, sender and all";
    // Its place in the chat stands blank meanwhile.
    EXPECT_TRUE(view->quickActionsWrap()->isLifted());
    const QImage place = view->grab(bubble).toImage().convertToFormat(QImage::Format_RGB32);
    // One pixel is enough: halfway along the bubble and just under its top edge, away from the
    // corners, where the bubble's own colour was drawn before.
    EXPECT_NE(place.pixel(bubble.width() / 2, 1), drawn.pixel(bubble.width() / 2, 1));
}
