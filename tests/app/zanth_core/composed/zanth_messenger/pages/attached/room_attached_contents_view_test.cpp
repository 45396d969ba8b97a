// The attached-content tabs over the stand: an empty room's lighthouse, a voice page that held
// no voice asking for the next one at once, and the gallery opened at the tapped photo.

#include "app/zanth_core/composed/zanth_messenger/stores/room_admin_fixture.h"
#include "zanth_common/stores/base/tab_controller.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_messenger/pages/attached/room_attached_contents_view.h"
#include "zanth_messenger/stores/room_attached/room_attached_contents_state.h"
#include "zanth_messenger/stores/room_attached/room_attached_kinds.h"
#include "zanth_messenger/stores/room_state.h"

#include <QScrollArea>
#include <QTest>

using namespace messenger_stand;

namespace {

class AttachedTabsStand : public RoomAdminStand {
protected:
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
        RoomState* state = root->getRoomState(room);
        area = std::make_unique<QScrollArea>();
        area->setWidgetResizable(true);
        auto* view = new RoomAttachedContentsView(kit, state->attachedContentsState(), std::move(hooks));
        view->setWindowWidth(800);
        area->setWidget(view);
        area->resize(800, 600);
        area->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(area.get()));
        return *view;
    }
    std::vector<testsupport::RecordedRequest> contentRequests(const QString& kind) {
        std::vector<testsupport::RecordedRequest> found;
        for (const auto& request : stand.requests(QStringLiteral("/_matrix/client/r0/rooms/")))
            if (request.path.endsWith(QStringLiteral("/content/") + kind))
                found.push_back(request);
        return found;
    }
    KitContext kit;
    std::unique_ptr<QScrollArea> area;
};

} // namespace

TEST_F(AttachedTabsStand, AnEmptyRoomShowsTheLighthouseOnEveryTab) {
    const QString empty = createRoom(QStringLiteral("Пустая"));
    connectRoot();
    RoomAttachedContentsView& view = showTabs(empty);
    TabController* tabs = root->getRoomState(empty)->attachedContentsState().createTabController();
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        tabs->setIndex(tab);
        ASSERT_TRUE(spinUntil([&] { return view.tabMode(tab) == "empty"; }));
        bool lighthouse = false;
        for (ZanthEmptyResult* result : view.findChildren<ZanthEmptyResult*>())
            lighthouse = lighthouse || (result->isVisible() && result->picture() &&
                                        result->picture()->settings().source.value_or(QString()).endsWith("light_house.png"));
        EXPECT_TRUE(lighthouse);
    }
}

TEST_F(AttachedTabsStand, AVoicePageOfTextsAsksForTheNextPageAtOnce) {
    // The server's first voice page holds only texts (forwards of them, say): nothing to show.
    boost::json::array texts;
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < 30; ++i)
        texts.push_back(boost::json::object{
            {"type", "m.room.message"}, {"event_id", "$text" + std::to_string(i)},
            {"sender", kMe.toStdString()}, {"room_id", roomId.toStdString()},
            {"origin_server_ts", now - i * 1000},
            {"content", boost::json::object{{"msgtype", "m.text"}, {"body", "текст " + std::to_string(i)}}}});
    testsupport::StandScript page;
    page.method = "GET";
    page.path = QStringLiteral("/_matrix/client/r0/rooms/{roomId}/content/voice");
    page.json = boost::json::serialize(texts);
    stand.script(page);
    connectRoot();
    RoomAttachedContentsView& view = showTabs(roomId);
    root->getRoomState(roomId)->attachedContentsState().createTabController()->setIndex(3);
    ASSERT_TRUE(spinUntil([&] { return contentRequests("voice").size() >= 2; }))
        << "the page of texts was followed by another";
    const auto asked = contentRequests("voice");
    EXPECT_TRUE(asked[0].query.contains("from=0"));
    EXPECT_TRUE(asked[1].query.contains("from=30"));
    // The stand's own second page is empty and ends the paging: the lighthouse, no more asks.
    ASSERT_TRUE(spinUntil([&] { return view.tabMode(3) == "empty"; }));
    EXPECT_EQ(contentRequests("voice").size(), 2u);
}

TEST_F(AttachedTabsStand, TheGalleryOpensAtTheTappedPhotoWithTheNewestFirst) {
    const QByteArray image = R"({"msgtype": "m.image", "body": "%1.jpg", "url": "mxc://lumo.test/%1", )"
                             R"("info": {"w": 10, "h": 20, "size": 100, "mimetype": "image/jpeg"}})";
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-600);
    QStringList sent;
    for (const char* name : {"old", "middle", "new"})
        sent << sendContentAt(roomId, QByteArray(image).replace("%1", name), at.addSecs(int(sent.size()) * 10));
    connectRoot();
    QList<PhotoMessage> shown;
    int opened = -1;
    RoomAttachedContentsView::Hooks hooks;
    hooks.openGallery = [&](const QList<PhotoMessage>& photos, int index) {
        shown = photos;
        opened = index;
    };
    RoomAttachedContentsView& view = showTabs(roomId, hooks);
    AttachedPhotoGrid* grid = view.photoGrid();
    ASSERT_TRUE(spinUntil([&] { return grid->photos().size() == 3 && grid->isVisible(); }));
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(1).center());
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].id, sent[2]) << "newest first";
    EXPECT_EQ(shown[1].id, sent[1]) << "the tapped one";
    EXPECT_EQ(shown[2].id, sent[0]);
}
