// The attached-content tabs over the stand: an empty room's lighthouse, a voice page that held
// no voice asking for the next one at once, the gallery opened at the tapped photo, and what a
// photo's quick actions act on.

#include "app/zanth_core/composed/zanth_messenger/stores/room_admin_fixture.h"
#include "zanth_common/stores/base/tab_controller.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_messenger/pages/attached/room_attached_contents_view.h"
#include "zanth_messenger/stores/room_attached/room_attached_contents_state.h"
#include "zanth_messenger/stores/room_attached/room_attached_kinds.h"
#include "zanth_messenger/stores/media_message_state.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/ext_date_time.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/kit/collapsing_scroll_view.h"
#include "zanth_messenger/ui/messages/message_text_view.h"

#include <QAbstractButton>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace messenger_stand;

namespace {

// Shows the attached-content tabs of one room against the stand. Tests mostly send their messages
// first, then connect the root, then open the view, so the first page already holds them. The tab
// numbers used throughout are 0 for photos, 1 for music, 2 for links and 3 for voice.
class AttachedTabsStand : public RoomAdminStand {
protected:
    // The view goes before the stores it follows, as the details page goes before the room's
    // store: a binding of a view left behind would read the stores the root just freed.
    void TearDown() override {
        // The scroll area owns the view, so dropping it here deletes both while the base class
        // still holds the stores.
        area.reset();
        RoomAdminStand::TearDown();
    }
    // Sends a room message with a chosen server time and returns its event id. The time decides
    // the place in a tab, since tabs show the newest first. The content is pasted in as it is, so
    // it has to be valid JSON already.
    QString sendContentAt(const QString& room, const QByteArray& content, const QDateTime& at) {
        const QByteArray sent = stand.control(
            "POST", "/_stand/homeserver/send",
            QByteArray(R"({"sender": ")") + kLogin.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
                R"(", "type": "m.room.message", "content": )" + content + ", \"originServerTs\": " +
                QByteArray::number(at.toMSecsSinceEpoch()) + "}");
        return QString::fromStdString(std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    }
    // The view inside a scrolling column, as the details page holds it.
    RoomAttachedContentsView& showTabs(const QString& room, RoomAttachedContentsView::Hooks hooks = {}) {
        // Needs a connected root, since the room's state comes from it.
        RoomState* state = root->getRoomState(room);
        area = std::make_unique<QScrollArea>();
        // Lets the view follow the area's width, which the test that narrows the window relies on.
        area->setWidgetResizable(true);
        auto* view = new RoomAttachedContentsView(kit, state->attachedContentsState(), std::move(hooks));
        view->setWindowWidth(800);
        // From here on the area owns the view. The returned reference lasts until the area is
        // reset, or until another call puts a new area in its place.
        area->setWidget(view);
        area->resize(800, 600);
        area->show();
        // Visibility checks and mouse clicks in the tests need a window that is really on screen.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(area.get()));
        return *view;
    }
    // Picks the recorded requests whose path ends in the given kind, so "voice" matches
    // .../rooms/<room>/content/voice. The room isn't checked: requests of other rooms would count
    // too.
    std::vector<testsupport::RecordedRequest> contentRequests(const QString& kind) {
        std::vector<testsupport::RecordedRequest> found;
        for (const auto& request : stand.requests(QStringLiteral("/_matrix/client/r0/rooms/")))
            if (request.path.endsWith(QStringLiteral("/content/") + kind))
                found.push_back(request);
        return found;
    }
    // Declared before the area, so it also outlives the view that was built with it.
    KitContext kit;
    std::unique_ptr<QScrollArea> area;
};

} // namespace

TEST_F(AttachedTabsStand, AnEmptyRoomShowsTheLighthouseOnEveryTab) {
    const QString empty = createRoom(QStringLiteral("Пустая"));
    connectRoot();
    RoomAttachedContentsView& view = showTabs(empty);
    // The controller returned here has to be the one the view follows: setting its index is what
    // switches the tab on screen.
    TabController* tabs = root->getRoomState(empty)->attachedContentsState().createTabController();
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        tabs->setIndex(tab);
        // The mode turns to "empty" once the tab's own page has come back without items, so each
        // tab has to be waited for after it is opened.
        ASSERT_TRUE(spinUntil([&] { return view.tabMode(tab) == "empty"; }));
        bool lighthouse = false;
        // Other tabs can hold an empty result of their own, so just a visible one counts. A result
        // without a picture, or a picture without a source, is passed over.
        for (ZanthEmptyResult* result : view.findChildren<ZanthEmptyResult*>())
            lighthouse = lighthouse || (result->isVisible() && result->picture() &&
                                        result->picture()->settings().source.value_or(QString()).endsWith("light_house.png"));
        EXPECT_TRUE(lighthouse);
    }
}

// A forwarded text the sync brings to an empty room's open media tab shows no photo: the tab
// keeps its lighthouse instead of turning into a blank grid.
TEST_F(AttachedTabsStand, AForwardedTextLeavesTheMediaTabOnItsLighthouse) {
    const QString room = createRoom(QStringLiteral("Пересылки"));
    // The root connects while the room is still empty: the forward then comes by sync into an open
    // tab and not with its first page.
    connectRoot();
    RoomAttachedContentsView& view = showTabs(room);
    // Waits for the settled empty state first, so the forward meets a tab that already shows its
    // lighthouse.
    ASSERT_TRUE(spinUntil([&] { return view.tabMode(0) == "empty"; }));
    // The body is itself a JSON document packed into a string, hence the escaped quotes. The
    // message type inside it is plain text, so there is no photo to draw.
    sendContentAt(room,
                  R"({"msgtype": "m.forward_message", "body": "{\"display_name\": \"Соколова Анна\", )"
                  R"(\"text\": \"Встречаемся в 10:00\", \"forward_message_type\": \"m.text\"}"})",
                  QDateTime::currentDateTimeUtc());
    syncRoot();
    RoomAttachedVisualsState& visuals = root->getRoomState(room)->attachedContentsState().visualsState();
    // Proves that the forward did reach the store. Without this wait the mode check below would
    // pass simply because nothing had arrived yet.
    ASSERT_TRUE(spinUntil([&] { return visuals.messages().size() == 1; })) << "the forward came with the sync";
    // The view can follow its store a turn later, so the pending events run before the mode is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.tabMode(0), "empty");
}

TEST_F(AttachedTabsStand, AVoicePageOfTextsAsksForTheNextPageAtOnce) {
    // The server's first voice page holds only texts (forwards of them, say): nothing to show.
    boost::json::array texts;
    // Text i is stamped i seconds before now, which makes the page run newest first as a server
    // page would: $text0 is the newest and $text29 is 29 seconds older.
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    // Thirty events fill a page, so the next request is expected to start from 30.
    for (int i = 0; i < 30; ++i)
        texts.push_back(boost::json::object{
            {"type", "m.room.message"}, {"event_id", "$text" + std::to_string(i)},
            {"sender", kMe.toStdString()}, {"room_id", roomId.toStdString()},
            {"origin_server_ts", now - i * 1000},
            {"content", boost::json::object{{"msgtype", "m.text"}, {"body", "текст " + std::to_string(i)}}}});
    // A canned reply for the voice content path. It has to be in place before the tab opens,
    // because opening the tab sends the first request.
    testsupport::StandScript page;
    page.method = "GET";
    page.path = QStringLiteral("/_matrix/client/r0/rooms/{roomId}/content/voice");
    page.json = boost::json::serialize(texts);
    stand.script(page);
    connectRoot();
    RoomAttachedContentsView& view = showTabs(roomId);
    root->getRoomState(roomId)->attachedContentsState().createTabController()->setIndex(3);
    // Waits for at least two requests; that there are exactly two is checked at the end, once
    // paging has stopped.
    ASSERT_TRUE(spinUntil([&] { return contentRequests("voice").size() >= 2; }))
        << "the page of texts was followed by another";
    const auto asked = contentRequests("voice");
    // The offset counts the events the server returned, not the rows shown. Nothing from the first
    // page was shown, and the second request still starts from 30 rather than from 0 again.
    EXPECT_TRUE(asked[0].query.contains("from=0"));
    EXPECT_TRUE(asked[1].query.contains("from=30"));
    // The stand's own second page is empty and ends the paging: the lighthouse, no more asks.
    ASSERT_TRUE(spinUntil([&] { return view.tabMode(3) == "empty"; }));
    EXPECT_EQ(contentRequests("voice").size(), 2u);
}

TEST_F(AttachedTabsStand, TheGalleryOpensAtTheTappedPhotoWithTheNewestFirst) {
    // A template: QByteArray::replace puts the name in both places of %1, the file name and the
    // url.
    const QByteArray image = R"({"msgtype": "m.image", "body": "%1.jpg", "url": "mxc://lumo.test/%1", )"
                             R"("info": {"w": 10, "h": 20, "size": 100, "mimetype": "image/jpeg"}})";
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-600);
    // Filled while sending, so sent[0] is the oldest photo and sent[2] the newest, the reverse of
    // the order on screen.
    QStringList sent;
    // The list's size before the append gives the offset, so the three photos are stamped 0, 10
    // and 20 seconds after the start.
    for (const char* name : {"old", "middle", "new"})
        sent << sendContentAt(roomId, QByteArray(image).replace("%1", name), at.addSecs(int(sent.size()) * 10));
    connectRoot();
    QList<PhotoMessage> shown;
    // Starts at -1 so that a gallery opened at index 0 can be told from one that never opened.
    int opened = -1;
    RoomAttachedContentsView::Hooks hooks;
    hooks.openGallery = [&](const QList<PhotoMessage>& photos, int index) {
        shown = photos;
        opened = index;
    };
    RoomAttachedContentsView& view = showTabs(roomId, hooks);
    AttachedPhotoGrid* grid = view.photoGrid();
    // The grid has to be visible as well as filled, because the click below needs cells that are
    // laid out.
    ASSERT_TRUE(spinUntil([&] { return grid->photos().size() == 3 && grid->isVisible(); }));
    // The middle cell is the same photo in either order, so the tap alone doesn't prove the
    // sorting; the ids of the first and last photo do.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(1).center());
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].id, sent[2]) << "newest first";
    EXPECT_EQ(shown[1].id, sent[1]) << "the tapped one";
    EXPECT_EQ(shown[2].id, sent[0]);
}

TEST_F(AttachedTabsStand, APhotosActionsActOnItsAlbumAndItsForwardSendsThePhotoAlone) {
    const QByteArray image = R"({"msgtype": "m.image", "body": "%1.jpg", "url": "mxc://lumo.test/%1", )"
                             R"("info": {"w": 10, "h": 20, "size": 100, "mimetype": "image/jpeg"}})";
    const auto imageOf = [&](const char* name) { return QByteArray(image).replace("%1", name); };
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-600);
    const QString single = sendContentAt(roomId, imageOf("single"), at);
    // One message holding two photos, sent ten seconds after the single one. Both photos share the
    // album's event id and differ by url.
    const QString album = sendContentAt(
        roomId, R"({"msgtype": "m.multiphotos", "body": "альбом", "extra": [)" + imageOf("a") + ", " + imageOf("b") + "]}",
        at.addSecs(10));
    connectRoot();
    QList<std::pair<QString, QString>> wentTo;
    QList<QList<PhotoMessage>> shared;
    QStringList sources;
    // The hook reads this flag by reference on each call, so the test can switch the source action
    // on without building a new view.
    bool logs = false;
    RoomAttachedContentsView::Hooks hooks;
    hooks.goToMessage = [&](const QString& room, const QString& event) { wentTo.append({room, event}); };
    hooks.sharePhotos = [&](const QList<PhotoMessage>& photos) { shared << photos; };
    hooks.showSource = [&](const Event& event) { sources << event.eventId(); };
    hooks.canShowSource = [&] { return logs; };
    RoomAttachedContentsView& view = showTabs(roomId, hooks);
    AttachedPhotoGrid* grid = view.photoGrid();
    // Three photos come from two messages, two from the album and one alone.
    ASSERT_TRUE(spinUntil([&] { return grid->photos().size() == 3; }));
    // Newest first: the album's two photos, then the single one.
    int second = -1;
    // Searched by url, so the test doesn't depend on the order of photos inside an album.
    for (int i = 0; i < grid->photos().size(); ++i)
        if (grid->photos().at(i).url == "mxc://lumo.test/b")
            second = i;
    ASSERT_GE(second, 0);
    // A photo from an album carries the id of the whole message, which is what the go-to and
    // source actions below rely on.
    ASSERT_EQ(grid->photos().at(second).id, album);

    const auto titles = [](const QList<ZanthQuickActionData>& actions) {
        QStringList found;
        for (const ZanthQuickActionData& action : actions)
            found << action.title;
        return found;
    };
    // The flag is still off, so the list has two actions and no source entry.
    QList<ZanthQuickActionData> actions = view.photoActions(second);
    ASSERT_EQ(titles(actions), (QStringList{"Перейти к сообщению", "Переслать"}));
    actions[0].onTap();
    ASSERT_EQ(wentTo.size(), 1);
    EXPECT_EQ(wentTo[0].first, roomId);
    EXPECT_EQ(wentTo[0].second, album) << "the message of an album photo is the album";
    actions[1].onTap();
    ASSERT_EQ(shared.size(), 1);
    ASSERT_EQ(shared[0].size(), 1) << "the photo alone, not its album";
    EXPECT_EQ(shared[0][0].url, "mxc://lumo.test/b");

    logs = true;
    // Asked for again because a list already handed out doesn't change: the source action appears
    // in one made while the flag is on.
    actions = view.photoActions(second);
    ASSERT_EQ(titles(actions), (QStringList{"Перейти к сообщению", "Переслать", "Исходный код"}));
    actions[2].onTap();
    EXPECT_EQ(sources, QStringList{album});
    EXPECT_EQ(view.photoActions(2).isEmpty(), false);
    // The single photo is the older message, so it comes last, after the album's two.
    EXPECT_EQ(grid->photos().at(2).id, single);

    // A right click on the cell lifts the wrap over that cell.
    const QPoint cell = grid->cellRect(second).center();
    // A context menu event carries both the local and the global point. sendEvent delivers it
    // before returning, so the wrap can be checked on the next line without waiting.
    QContextMenuEvent click(QContextMenuEvent::Mouse, cell, grid->mapToGlobal(cell));
    QCoreApplication::sendEvent(grid, &click);
    ASSERT_NE(grid->actionsWrap(), nullptr);
    EXPECT_EQ(grid->actionsWrap()->geometry(), grid->cellRect(second));
}

TEST_F(AttachedTabsStand, MusicVoiceAndLinkRowsCarryTheMessagesQuickActions) {
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-600);
    // A music message keeps its track in the "extra" list, unlike the voice message below, where
    // the audio is the message itself.
    const QString music = sendContentAt(
        roomId,
        R"({"msgtype": "m.music", "body": "", "extra": [{"msgtype": "m.audio", "body": "song.mp3", )"
        R"("filename": "song.mp3", "url": "mxc://lumo.test/song", "info": {"size": 100}}]})",
        at);
    const QString voice = sendContentAt(
        roomId,
        R"({"msgtype": "m.audio", "body": "voice.ogg", "filename": "voice.ogg", "url": "mxc://lumo.test/voice", )"
        R"("fileInfo": {"duration": 4000}})",
        at.addSecs(10));
    // An ordinary text message that lands in the links tab because its body holds an address.
    const QString link = sendContentAt(roomId, R"({"msgtype": "m.text", "body": "см. https://lumo.test/doc"})",
                                       at.addSecs(20));
    connectRoot();
    QList<std::pair<QString, QString>> wentTo;
    QStringList forwarded;
    QStringList sources;
    bool logs = false;
    RoomAttachedContentsView::Hooks hooks;
    hooks.goToMessage = [&](const QString& room, const QString& event) { wentTo.append({room, event}); };
    hooks.forwardEvent = [&](const Event& event) { forwarded << event.eventId(); };
    hooks.showSource = [&](const Event& event) { sources << event.eventId(); };
    hooks.canShowSource = [&] { return logs; };
    RoomAttachedContentsView& view = showTabs(roomId, hooks);
    RoomAttachedContentsState& contents = root->getRoomState(roomId)->attachedContentsState();
    TabController* tabs = contents.createTabController();
    const auto titles = [](const QList<ZanthQuickActionData>& actions) {
        QStringList found;
        for (const ZanthQuickActionData& action : actions)
            found << action.title;
        return found;
    };
    // Pairs each tab with the one message it should hold.
    const struct {
        int tab;
        QString event;
    } rows[] = {{1, music}, {3, voice}, {2, link}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.tab);
        tabs->setIndex(row.tab);
        AttachedListColumn* list = view.list(row.tab);
        // Indexed by tab number. Slot 0 is the photo tab, which has no rows in this table, so its
        // null is never read.
        RoomAttachedMediaState* kinds[] = {nullptr, &contents.audiosState(), &contents.linksState(),
                                           &contents.voicesState()};
        // The list follows its store a turn later: until then row 0 is the page's placeholder.
        ASSERT_TRUE(spinUntil([&] {
            return kinds[row.tab]->itemCount() == 1 && qobject_cast<ZanthQuickActionsWrap*>(list->rowWidget(0));
        })) << "the row is wrapped";
        // The previous pass leaves the flag on, so it is reset before the two-action list is
        // checked.
        logs = false;
        QList<ZanthQuickActionData> actions = view.rowActions(row.tab, 0);
        ASSERT_EQ(titles(actions), (QStringList{"Перейти к сообщению", "Переслать"}));
        actions[0].onTap();
        ASSERT_FALSE(wentTo.isEmpty());
        // The recorded lists keep growing from tab to tab, so the newest entry is the one
        // compared.
        EXPECT_EQ(wentTo.last(), std::make_pair(roomId, row.event));
        actions[1].onTap();
        ASSERT_FALSE(forwarded.isEmpty());
        EXPECT_EQ(forwarded.last(), row.event);
        logs = true;
        actions = view.rowActions(row.tab, 0);
        ASSERT_EQ(titles(actions), (QStringList{"Перейти к сообщению", "Переслать", "Исходный код"}));
        actions[2].onTap();
        EXPECT_EQ(sources.last(), row.event);
        // Each tab holds one item, so index 1 lies just past the end and has to give an empty
        // list.
        EXPECT_TRUE(view.rowActions(row.tab, 1).isEmpty()) << "no item, no actions";
    }
}

TEST_F(AttachedTabsStand, AMusicRowsCoverPlaysItWithTheTabsMusicAsThePlaylist) {
    // One track per message, with %1 standing in both file names and the url.
    const QByteArray track = R"({"msgtype": "m.music", "body": "", "extra": [{"msgtype": "m.audio", "body": "%1.mp3", )"
                             R"("filename": "%1.mp3", "url": "mxc://lumo.test/%1", "info": {"size": 100}}]})";
    // A fixed moment in UTC. The rows show local time, so the expected text below is converted
    // with toLocalTime and holds in any time zone.
    const QDateTime at = QDateTime(QDate(2024, 3, 5), QTime(9, 7), Qt::UTC);
    QStringList sent;
    for (const char* name : {"first", "second", "third"})
        sent << sendContentAt(roomId, QByteArray(track).replace("%1", name), at.addSecs(int(sent.size()) * 60));
    connectRoot();
    MessengerMediasState& medias = root->mediasState();
    RoomAttachedContentsView::Hooks hooks;
    // Hands the view the root's media state, so a play started from a row can be read back from
    // the same object.
    hooks.medias = [&]() -> MessengerMediasState* { return &medias; };
    RoomAttachedContentsView& view = showTabs(roomId, hooks);
    root->getRoomState(roomId)->attachedContentsState().createTabController()->setIndex(1);
    AttachedListColumn* list = view.list(1);
    // Waits for the row as well as the three items, since the column builds its widgets after the
    // store has filled.
    ASSERT_TRUE(spinUntil([&] {
        return root->getRoomState(roomId)->attachedContentsState().audiosState().itemCount() == 3 &&
               list->rowWidget(1) && list->rowWidget(1)->isVisible();
    }));
    // Row 1 is the second track whichever way the tab is sorted, so sent[1] and the time 60
    // seconds after the start belong to it.
    QWidget* row = list->rowWidget(1);
    // The one on screen: the wrap also holds the row's lifted copy, hidden.
    QAbstractButton* cover = nullptr;
    for (QAbstractButton* button : row->findChildren<QAbstractButton*>("attachedMusicCover"))
        if (button->isVisible())
            cover = button;
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->size(), QSize(45, 45));
    EXPECT_EQ(cover->accessibleName(), "Воспроизвести");
    auto* details = row->findChild<TextView*>("attachedMusicDetails");
    ASSERT_NE(details, nullptr);
    // The player's remaining time first, then the send date.
    EXPECT_TRUE(details->text().endsWith(ExtDateTime::ruDayMonthNameYearTime(at.addSecs(60).toLocalTime())))
        << details->text().toStdString();
    auto* name = row->findChild<TextView*>("attachedMusicName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "second.mp3");

    QTest::mouseClick(cover, Qt::LeftButton);
    // Compared as an optional, so a play that never started fails here instead of reading an empty
    // value.
    ASSERT_EQ(medias.playingId(), std::optional<QString>(sent[1])) << "the tapped row is the current media";
    // The playlist holds the whole tab, not the tapped track alone, and keeps the order shown on
    // screen.
    const QList<PlayableMedia> playlist = medias.playlist();
    ASSERT_EQ(playlist.size(), 3) << "the tab's music";
    EXPECT_EQ(playlist[0].eventId(), sent[2]) << "newest first, as the tab";
    EXPECT_EQ(playlist[1].eventId(), sent[1]);
    EXPECT_EQ(playlist[2].eventId(), sent[0]);
    EXPECT_EQ(playlist[1].kind, PlayableMedia::Kind::music);
    // Let the play settle before the stand goes.
    spinUntil([&] {
        MediaMessageState* state = medias.playingState();
        return state && !state->isLoading();
    });
}

TEST_F(AttachedTabsStand, AVoiceRowPlaysWithTheTabsVoicesAndTurnsToTheErrorGlyphWhenItsFileFails) {
    // The urls name files that the stand doesn't hold, so the voices are listed normally and fail
    // when one is played.
    const QByteArray voice = R"({"msgtype": "m.audio", "body": "%1.ogg", "filename": "%1.ogg", )"
                             R"("url": "mxc://lumo.test/missing-%1", "fileInfo": {"duration": 4000}})";
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-600);
    QStringList sent;
    for (const char* name : {"first", "second"})
        sent << sendContentAt(roomId, QByteArray(voice).replace("%1", name), at.addSecs(int(sent.size()) * 60));
    connectRoot();
    MessengerMediasState& medias = root->mediasState();
    RoomAttachedContentsView::Hooks hooks;
    hooks.medias = [&]() -> MessengerMediasState* { return &medias; };
    RoomAttachedContentsView& view = showTabs(roomId, hooks);
    RoomAttachedVoicesState& voices = root->getRoomState(roomId)->attachedContentsState().voicesState();
    root->getRoomState(roomId)->attachedContentsState().createTabController()->setIndex(3);
    AttachedListColumn* list = view.list(3);
    // The two voices are a minute apart and the newest is first, so row 0 is sent[1].
    ASSERT_TRUE(spinUntil([&] { return voices.itemCount() == 2 && list->rowWidget(0) && list->rowWidget(0)->isVisible(); }));
    // Looks the button up afresh on each call, since the row may be rebuilt while the play changes
    // state. It gives null unless exactly one such button is visible.
    const auto button = [&]() -> ZanthIconButton* {
        QWidget* row = list->rowWidget(0);
        // The one on screen: the wrap also holds the row's lifted copy, hidden.
        QList<ZanthIconButton*> found;
        for (ZanthIconButton* button : row->findChildren<ZanthIconButton*>("attachedVoicePlay"))
            if (button->isVisible())
                found << button;
        return found.size() == 1 ? found.first() : nullptr;
    };
    ZanthIconButton* play = button();
    ASSERT_NE(play, nullptr);
    // The glyph before the play; after the failed load the same button is expected to show a
    // different one.
    EXPECT_EQ(play->settings().icon, char32_t(0xE898));
    EXPECT_EQ(play->buttonSize(), QSize(36, 36));
    auto* details = list->rowWidget(0)->findChild<TextView*>("attachedVoiceDetails");
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->text().endsWith(ExtDateTime::ruDayMonthNameYearTime(at.addSecs(60).toLocalTime())));
    ASSERT_TRUE(play->settings().onTap);
    // Calls the handler directly instead of clicking. The check above makes sure there is one to
    // call.
    play->settings().onTap();
    ASSERT_EQ(medias.playingId(), std::optional<QString>(sent[1]));
    // Both voices are in the playlist, newest first, with the tapped one at its head.
    ASSERT_EQ(medias.playlist().size(), 2);
    EXPECT_EQ(medias.playlist()[0].eventId(), sent[1]);
    EXPECT_EQ(medias.playlist()[1].eventId(), sent[0]);
    EXPECT_EQ(medias.playlist()[0].kind, PlayableMedia::Kind::voice);
    // The stand holds no such file: the row shows the error glyph on a disabled button.
    ASSERT_TRUE(spinUntil([&] {
        // Null while the row is being rebuilt, which counts as not ready yet rather than as a
        // failure.
        ZanthIconButton* shown = button();
        return shown && shown->settings().icon == char32_t(0xE801);
    })) << (medias.playingState() ? medias.playingState()->error().toStdString() + " downloaded " +
                  std::to_string(medias.playingState()->isFileDownloaded()) + " loading " + std::to_string(medias.playingState()->isLoading()) : "none");
    // The button has no separate flag here: a missing tap handler is what makes it disabled, so a
    // voice that failed can't be started again from this button.
    EXPECT_FALSE(button()->settings().onTap) << "disabled";
}

TEST_F(AttachedTabsStand, ALinkRowHoldsTheSenderAndTheWholeTextWhoseLinksOpenTheLinkSheet) {
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-600);
    QString longText = QStringLiteral("Итоги квартала: https://lumo.test/report");
    // Twelve extra phrases make the text wrap over several lines, enough to be more than twice as
    // tall as the short row.
    for (int i = 0; i < 12; ++i)
        longText += QStringLiteral(" и ещё одна строка пояснений к отчёту");
    sendContentAt(roomId, R"({"msgtype": "m.text", "body": "см. https://lumo.test/doc"})", at);
    sendContentAt(roomId, QByteArray(R"({"msgtype": "m.text", "body": ")") + longText.toUtf8() + "\"}",
                  at.addSecs(10));
    connectRoot();
    QStringList opened;
    RoomAttachedContentsView::Hooks hooks;
    // Records the address instead of opening a sheet, so the test can see which link was tapped
    // and how often.
    hooks.textActions.openLinkSheet = [&](const QString& address) { opened << address; };
    RoomAttachedContentsView& view = showTabs(roomId, hooks);
    RoomAttachedContentsState& contents = root->getRoomState(roomId)->attachedContentsState();
    contents.createTabController()->setIndex(2);
    AttachedListColumn* list = view.list(2);
    ASSERT_TRUE(spinUntil([&] { return contents.linksState().itemCount() == 2 && list->rowWidget(1); }));

    // Newest first: the long message, then the short one.
    EXPECT_GT(list->rowHeightAt(0), 2 * list->rowHeightAt(1)) << "the long message is not cut";
    // Rows of different height follow one another without a gap, so each top is the sum of the
    // heights above it.
    EXPECT_EQ(list->rowTop(1), list->rowTop(0) + list->rowHeightAt(0));
    // The column ends at the bottom of its last row, plus 64 for the trailing row while the store
    // can still load more.
    EXPECT_EQ(list->height(), list->rowTop(1) + list->rowHeightAt(1) + (contents.linksState().canLoadMore() ? 64 : 0));
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        QWidget* row = list->rowWidget(index);
        // Each widget has to fill exactly the place computed for its row, across the full width of
        // the list.
        EXPECT_EQ(row->geometry(), QRect(0, list->rowTop(index), list->width(), list->rowHeightAt(index)));
        auto* sender = row->findChild<TextView*>(QStringLiteral("attachedLinkSender"));
        ASSERT_NE(sender, nullptr);
        // The messages are sent with the stand user's own login, so the sender reads as "you" and
        // not as a name.
        EXPECT_EQ(sender->text(), QStringLiteral("Вы"));
        auto* text = row->findChild<MessageTextView*>();
        ASSERT_NE(text, nullptr);
        EXPECT_GT(text->geometry().top(), sender->geometry().bottom()) << "the text is under the name";
        // The bottom of the text is mapped into the row's coordinates first, because the text may
        // sit inside nested widgets.
        EXPECT_LE(text->mapTo(row, QPoint(0, text->height())).y(), row->height()) << "the text fits its row";
    }

    // A tap on the drawn link, not on the row, opens the sheet with its address.
    QWidget* row = list->rowWidget(1);
    auto* text = row->findChild<MessageTextView*>();
    // Finds the link among the drawn runs of the text; -1 means that there is none, and the
    // assertion stops the test before that index is used.
    int linkRun = -1;
    for (int i = 0; i < text->textLayout().runs().size(); ++i)
        if (text->textLayout().runs().at(i).kind == TextRun::Kind::link)
            linkRun = i;
    ASSERT_GE(linkRun, 0);
    // The run's rectangle is in the text widget's own coordinates, so the click goes to that
    // widget and lands in the middle of the link.
    QTest::mouseClick(text, Qt::LeftButton, {}, text->textLayout().runRect(linkRun).center().toPoint());
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://lumo.test/doc")});
    // A point near the row's corner, away from the link. The count stays at 1, so the tap opened
    // nothing.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(opened.size(), 1) << "the row itself takes no tap";

    // A narrower list lays its rows out again at their new heights.
    const int wide = list->rowHeightAt(0);
    area->resize(360, 600);
    // The layout follows the resize later, so the new width is waited for before heights are
    // compared.
    ASSERT_TRUE(spinUntil([&] { return list->width() < 400; }));
    EXPECT_GT(list->rowHeightAt(0), wide);
    // The computed height and the widget's real one are separate: the widget has to catch up with
    // the new height as well.
    ASSERT_TRUE(spinUntil([&] { return list->rowWidget(0) && list->rowWidget(0)->height() == list->rowHeightAt(0); }));
}

TEST_F(AttachedTabsStand, InTheDetailsCollapsingViewALinkListBuildsOnlyWhatShowsAndIsAsTallAsItsOwnTab) {
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-3600);
    // Forty links are more than one page holds: the first brings 30 and the second the remaining
    // 10.
    for (int i = 0; i < 40; ++i)
        sendContentAt(roomId,
                      QByteArray(R"({"msgtype": "m.text", "body": "ссылка )") + QByteArray::number(i) +
                          R"( https://lumo.test/doc/)" + QByteArray::number(i) + "\"}",
                      at.addSecs(i));
    connectRoot();
    RoomAttachedContentsState& contents = root->getRoomState(roomId)->attachedContentsState();
    auto* view = new RoomAttachedContentsView(kit, contents, {});
    view->setWindowWidth(800);
    // With an empty header and both extents at zero, the header adds no height, so the content
    // height below is that of the tabs alone.
    CollapsingScrollView::Settings settings;
    settings.header = new QWidget;
    settings.maxExtent = 0;
    settings.minExtent = 0;
    settings.content = view;
    settings.zoomOnOverscroll = false;
    // A local, so it is gone at the end of the test body, before TearDown frees the stores.
    CollapsingScrollView scroll(std::move(settings));
    scroll.resize(800, 600);
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    contents.createTabController()->setIndex(2);
    AttachedListColumn* list = view->list(2);
    // The store has its first 30 items and the column has built at least one row, so the number of
    // built rows means something.
    ASSERT_TRUE(spinUntil([&] { return contents.linksState().itemCount() == 30 && !list->builtRows().isEmpty(); }));
    // Gives a needless build or an early request for the next page time to happen, so that the two
    // checks below can catch it.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    EXPECT_LT(list->builtRows().size(), 20) << "rows far below the view are not built";
    EXPECT_EQ(contentRequests("link").size(), 1u) << "the next page waits until its row shows";
    // The photo tab, never opened, lays out its placeholder square; the links tab is not as tall.
    EXPECT_EQ(scroll.contentHeight(), std::max(list->height(), scroll.viewport()->height()));

    // Scrolling to the end brings the trailing row into view, which is what asks for the second
    // page.
    scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum());
    ASSERT_TRUE(spinUntil([&] { return contents.linksState().itemCount() == 40; })) << "the trailing row asks for more";
    // Exactly one more request for the last 10 links: reaching the end doesn't ask for the same
    // page twice.
    EXPECT_EQ(contentRequests("link").size(), 2u);
}
