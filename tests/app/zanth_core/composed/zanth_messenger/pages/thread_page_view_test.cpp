// The thread page as the program builds it, against the stand: the post and the comments are
// message views, and a comment the user may delete offers "Удалить сообщение", which asks first
// and deletes only after a yes.

#include "app/zanth_messenger/stores/rooms_fixture.h"

#include "zanth_common/ui/components/quick_actions/zanth_quick_actions_wrap.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/utils/screen_hooks.h"
#include "zanth_messenger/pages/thread_page/thread_page.h"
#include "zanth_messenger/services/repository_room_backend.h"
#include "zanth_messenger/stores/messenger_threads_state.h"
#include "zanth_messenger/stores/room_membership_state.h"
#include "zanth_messenger/stores/room_state.h"
#include "zanth_messenger/stores/thread_state.h"
#include "zanth_messenger/ui/messages/message_view.h"
#include "zanth_messenger/ui/timeline/message_timeline_rows.h"

#include <boost/json/parse.hpp>

using namespace messenger_stand;

namespace {

QCoro::Task<bool> threadAnswer(bool yes) {
    co_return yes;
}

} // namespace

class ThreadPageViewStand : public RoomsStand {
protected:
    void SetUp() override {
        RoomsStand::SetUp();
        backend = std::make_unique<RepositoryRoomBackend>(
            [] { return ServiceRegistry::instance().find<MessengerRepository>(); }, [this] { return storage.get(); });
        backend->install();
        helpers::screenHooks().activeNotificationIds = []() -> QCoro::Task<QList<int>> { co_return QList<int>(); };
        helpers::screenHooks().cancelNotification = [](int) -> QCoro::Task<void> { co_return; };
    }
    void TearDown() override {
        page.reset();
        helpers::screenHooks().activeNotificationIds = {};
        helpers::screenHooks().cancelNotification = {};
        if (root)
            runSync(root->dispose());
        RoomsStand::TearDown();
        backend.reset();
    }
    QString post(const QString& room, const QByteArray& type, const QByteArray& content) {
        const QByteArray sent = stand.control(
            "POST", "/_stand/homeserver/send",
            R"({"sender": ")" + kLogin.toUtf8() + R"(", "roomId": ")" + room.toUtf8() + R"(", "type": ")" + type +
                R"(", "content": )" + content + "}");
        return QString::fromStdString(
            std::string(boost::json::parse(sent.toStdString()).as_object().at("event_id").as_string()));
    }
    std::size_t redactions() {
        std::size_t count = 0;
        for (const auto& request : stand.requests("/_matrix/client/v3/rooms/"))
            if (request.path.contains("/redact/"))
                ++count;
        return count;
    }

    KitContext kit;
    std::unique_ptr<RepositoryRoomBackend> backend;
    std::unique_ptr<ThreadPage> page;
};

TEST_F(ThreadPageViewStand, ThePostAndCommentsAreMessageViewsAndADeletableCommentAsksBeforeItGoes) {
    connectRoot();
    const QByteArray channel = R"({"creator": ")" + kLogin.toUtf8() + R"(", "name": "Канал", "preset": "public_chat"})";
    const QString room = QString::fromStdString(std::string(
        boost::json::parse(stand.control("POST", "/_stand/homeserver/rooms", channel).toStdString())
            .as_object()
            .at("room_id")
            .as_string()));
    const QString root_post = post(room, "m.room.message", R"({"msgtype": "m.text", "body": "пост"})");
    post(room, "m.comment",
         R"({"msgtype": "m.text", "body": "мой комментарий", "m.relates_to": {"rel_type": "m.thread", "event_id": ")" +
             root_post.toUtf8() + R"("}})");
    RoomState* state = root->getRoomState(room);
    runSync(state->initialize(std::nullopt, std::nullopt, true));
    ASSERT_TRUE(spinUntil([&] { return state->historyState()->knowAboutEvent(root_post); }));
    runSync(state->membership().toggleAllowThreads(*state->historyState()->getEventById(root_post)));
    ThreadState* thread = root->threadsState().getThreadState(room, root_post);
    ASSERT_TRUE(spinUntil([&] { return thread->rawEvents().size() == 1; }));

    int asked = 0;
    bool answer = false;
    ThreadPageContext c;
    c.kit = &kit;
    c.messenger = root.get();
    c.rows = std::make_shared<MessageTimelineRowFactory>(kit);
    c.confirmDelete = [&] {
        ++asked;
        return threadAnswer(answer);
    };
    page = std::make_unique<ThreadPage>(c, room, root_post);
    page->resize(800, 900);
    page->show();
    ASSERT_TRUE(spinUntil([&] { return page->commentRows() >= 1 && thread->messages().size() >= 1; }));
    QStringList viewed;
    for (TimelineRow* row : page->findChildren<TimelineRow*>())
        if (const MessageView* view = messageViewOf(row))
            viewed << view->inputs().event.body();
    viewed.sort();
    EXPECT_EQ(viewed, (QStringList{"мой комментарий", "пост"})) << "the post and the comment are message views";

    const QList<ZanthQuickActionsWrap*> menus =
        page->findChildren<ZanthQuickActionsWrap*>(QStringLiteral("ThreadPage__commentActions"));
    ASSERT_EQ(menus.size(), 1) << "the user's own comment may be deleted, a day divider offers nothing";
    const QList<ZanthQuickActionData> actions = menus[0]->state().actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0].title, "Удалить сообщение");
    EXPECT_FALSE(actions[0].isDestructive);
    stand.clearRequests();
    actions[0].onTap();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(redactions(), 0u) << "a no keeps the comment";
    answer = true;
    actions[0].onTap();
    EXPECT_EQ(asked, 2);
    ASSERT_TRUE(spinUntil([&] { return redactions() == 1u; }));
}
