// The thread page as the program builds it, against the stand: the post and the comments are
// message views, and a comment the user may delete offers "Удалить сообщение", which asks first
// and deletes only after a yes. Over rows of known heights: the list opens on the post with the
// centre under the divider, pages towards the newest as it is scrolled, folds the post away, and
// its scroll-down button and the folded post take it to either end.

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
#include "zanth_messenger/ui/messages/message_view_threads.h"
#include "zanth_messenger/ui/timeline/message_timeline_rows.h"
#include "zanth_messenger/ui/timeline/scroll_down_fab.h"
#include "zanth_messenger/ui/timeline/timeline_view.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_messenger/pages/common/pinned_events.h"
#include "zanth_messenger/services/matrix_paths.h"

#include "support/ui/surface_taps.h"

#include <QKeyEvent>
#include <QTest>

#include <boost/json/parse.hpp>

using namespace messenger_stand;

namespace {

// The answer is taken by value, so the coroutine holds no reference to its caller's variables. It
// never awaits, so the task is already finished when the page receives it.
QCoro::Task<bool> threadAnswer(bool yes) {
    co_return yes;
}

// The expected offsets below are sums of this height. The day divider's row counts as one kRow
// too, because the factory gives it the same kind of row as a comment.
constexpr int kRow = 50;

// Every row 50 high, whatever it shows.
class FixedThreadRows final : public TimelineRowFactory {
public:
    class Row final : public TimelineRow {
    public:
        using TimelineRow::TimelineRow;
        void setEvent(const Event& event, const std::optional<Event>&) override { id = event.eventId(); }
        int heightForWidth(int) const override { return kRow; }
        QString id;
    };
    // Plain events and everything else, such as day dividers, get different kinds, though create()
    // builds the same Row for both.
    int kindOf(const Event& event) const override { return event.eventClass() == EventClass::event ? 0 : 1; }
    TimelineRow* create(int, QWidget* parent) override { return new Row(parent); }
};

} // namespace

// Joins the stand's server, the real backend and a page. The steps depend on each other:
// connectRoot() first, because the helpers dereference root; then a room and its post; then the
// comments; then openThread(), which loads the history and allows commenting; and showPage() last.
class ThreadPageViewStand : public RoomsStand {
protected:
    void SetUp() override {
        RoomsStand::SetUp();
        // Repository and storage are handed over as functions, so each call reads the registry and
        // the fixture's current storage instead of a pointer fixed at set-up. The second captures
        // this, so the backend must not be used after the fixture is gone.
        backend = std::make_unique<RepositoryRoomBackend>(
            [] { return ServiceRegistry::instance().find<MessengerRepository>(); }, [this] { return storage.get(); });
        backend->install();
        helpers::screenHooks().activeNotificationIds = []() -> QCoro::Task<QList<int>> { co_return QList<int>(); };
        helpers::screenHooks().cancelNotification = [](int) -> QCoro::Task<void> { co_return; };
    }
    // Order matters here. The page holds raw pointers to root and kit, so it goes before root is
    // disposed and before the base class takes the stand down. The backend goes last, after the
    // base has finished. root is checked because a test may end before connecting.
    void TearDown() override {
        page.reset();
        helpers::screenHooks().activeNotificationIds = {};
        helpers::screenHooks().cancelNotification = {};
        if (root)
            runSync(root->dispose());
        RoomsStand::TearDown();
        backend.reset();
    }
    // Sends an event as the logged-in user straight through the stand, not through the app, and
    // returns the id the server gave it. content is pasted in unquoted, so it must be a complete
    // JSON object. A reply without event_id throws from at() and fails the test.
    QString post(const QString& room, const QByteArray& type, const QByteArray& content) {
        const QByteArray sent = stand.control(
            "POST", "/_stand/homeserver/send",
            R"({"sender": ")" + kLogin.toUtf8() + R"(", "roomId": ")" + room.toUtf8() + R"(", "type": ")" + type +
                R"(", "content": )" + content + "}");
        return QString::fromStdString(
            std::string(boost::json::parse(sent.toStdString()).as_object().at("event_id").as_string()));
    }
    // Counts the redaction calls among the room requests the stand has recorded. Sends and other
    // room calls share the prefix, hence the second check on the path.
    std::size_t redactions() {
        std::size_t count = 0;
        for (const auto& request : stand.requests("/_matrix/client/v3/rooms/"))
            if (request.path.contains("/redact/"))
                ++count;
        return count;
    }

    QString channel() {
        const QByteArray body = R"({"creator": ")" + kLogin.toUtf8() + R"(", "name": "Канал", "preset": "public_chat"})";
        return QString::fromStdString(std::string(
            boost::json::parse(stand.control("POST", "/_stand/homeserver/rooms", body).toStdString())
                .as_object()
                .at("room_id")
                .as_string()));
    }
    // Bodies are numbered from 0 and the times are one second apart, so send order and time order
    // agree. With 150 comments the last is "комментарий 149", 149 seconds after the first, and
    // they all fall on one day with a single day divider.
    void comments(const QString& room, const QString& rootPost, int count) {
        for (int i = 0; i < count; ++i)
            stand.control("POST", "/_stand/homeserver/send",
                          R"({"sender": ")" + kLogin.toUtf8() + R"(", "roomId": ")" + room.toUtf8() +
                              R"(", "type": "m.comment", "originServerTs": )" +
                              QByteArray::number(1700000000000 + qint64(i) * 1000) +
                              R"(, "content": {"msgtype": "m.text", "body": "комментарий )" + QByteArray::number(i) +
                              R"(", "m.relates_to": {"rel_type": "m.thread", "event_id": ")" + rootPost.toUtf8() +
                              R"("}}})");
    }
    // The room open with its history and comments allowed under the post, or not.
    ThreadState* openThread(const QString& room, const QString& rootPost, bool allowed = true) {
        RoomState* state = root->getRoomState(room);
        runSync(state->initialize(std::nullopt, std::nullopt, true));
        // EXPECT rather than ASSERT, because ASSERT macros need a function that returns void. The
        // wait has to come before the toggle below, which dereferences the post found in the
        // history.
        EXPECT_TRUE(spinUntil([&] { return state->historyState()->knowAboutEvent(rootPost); }));
        if (allowed)
            runSync(state->membership().toggleAllowThreads(*state->historyState()->getEventById(rootPost)));
        return root->threadsState().getThreadState(room, rootPost);
    }
    // Width 400 and height 756 are the starting size for the geometry checks. No confirmDelete is
    // set here, so a test that deletes builds its page itself.
    void showPage(const QString& room, const QString& rootPost, std::shared_ptr<TimelineRowFactory> rows) {
        ThreadPageContext c;
        c.kit = &kit;
        c.messenger = root.get();
        c.rows = std::move(rows);
        page = std::make_unique<ThreadPage>(c, room, rootPost);
        page->resize(400, 756);
        page->show();
    }
    // Counts the requests for this post's relations, which is how pages of comments are fetched.
    // The ids go through pathSegment because they contain characters that are escaped in a path.
    std::size_t commentPages(const QString& room, const QString& rootPost) {
        return stand
            .requests(QStringLiteral("/_matrix/client/v1/rooms/") + zanth::pathSegment(room) + "/relations/" +
                      zanth::pathSegment(rootPost))
            .size();
    }
    // The event must already be in the list, so tests wait until itemOfEvent() is no longer
    // negative before they rely on this.
    int yOf(const QString& eventId) const {
        TimelineView* view = page->timeline();
        return view->viewportYOf(view->itemOfEvent(eventId));
    }
    // The id of the comment row nearest below the view's top edge.
    QString topComment() const {
        TimelineView* view = page->timeline();
        // Items run from top to bottom, so the first match is the highest. A comment cut by the
        // top edge has a negative y and is passed over, and the body check leaves out the post.
        // The result is empty when no comment qualifies.
        for (int i = 0; i < view->itemCount(); ++i) {
            const std::optional<Event> event = view->eventAt(i);
            if (event && event->eventClass() == EventClass::event && event->body().startsWith("комментарий") &&
                view->viewportYOf(i) >= 0)
                return event->eventId();
        }
        return {};
    }

    // Declared before page, so it is destroyed after it: the page keeps a pointer to this kit.
    KitContext kit;
    std::unique_ptr<RepositoryRoomBackend> backend;
    std::unique_ptr<ThreadPage> page;
};

TEST_F(ThreadPageViewStand, TheListOpensOnThePostPagesTowardsTheNewestAndItsButtonsTakeItToEitherEnd) {
    connectRoot();
    const QString room = channel();
    const QString rootPost = post(room, "m.room.message", R"({"msgtype": "m.text", "body": "пост"})");
    comments(room, rootPost, 150);
    ThreadState* thread = openThread(room, rootPost);
    // The first page brings 100 of the 150 comments and leaves 50 on the server for the scrolling
    // part. rawEvents() counts comments without the post, while messages() has an entry ahead of
    // them, so the oldest comment is at index 1 below.
    ASSERT_TRUE(spinUntil([&] { return thread->rawEvents().size() == 100 && !thread->isBottomLoading(); }));
    showPage(room, rootPost, std::make_shared<FixedThreadRows>());
    TimelineView* view = page->timeline();
    ASSERT_TRUE(spinUntil([&] { return view->itemOfEvent(rootPost) >= 0 && page->divider(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));

    // The post at the top, the divider under it, then the first day's divider and the oldest
    // comment; the centre stands under the divider.
    const int vh = view->viewport()->height();
    // The divider's own height plus 12 above and 12 below. With a divider 20 high, note is 44, the
    // centre stands at 50 + 44 = 94, and the oldest comment starts at 144, after the day divider's
    // row.
    const int note = page->divider()->height() + 24;
    EXPECT_EQ(yOf(rootPost), 0);
    EXPECT_EQ(page->divider()->geometry().top(), kRow + 12);
    // The anchor is a share of the view's height, not a pixel position, so it has to change
    // whenever the view is resized.
    EXPECT_DOUBLE_EQ(view->anchor(), double(kRow + note) / vh);
    EXPECT_DOUBLE_EQ(view->threadViewportModel().pixels(), 0);
    const QString first = thread->messages()[1].eventId();
    EXPECT_EQ(thread->messages()[1].body(), "комментарий 0");
    EXPECT_EQ(yOf(first), kRow + note + kRow);
    // The page writes the measured heights back into the thread's state: the post alone, and the
    // divider with its margins.
    EXPECT_DOUBLE_EQ(thread->threadHeight(), kRow);
    EXPECT_DOUBLE_EQ(thread->discussionDividerHeight(), note);
    EXPECT_FALSE(page->hiddenPostBar()->isVisible());
    EXPECT_TRUE(page->scrollDownButton()->isVisible()) << "more comments wait below";
    EXPECT_FALSE(page->scrollDownButton()->badge()) << "the thread's button carries no count";
    // One screen plus half a screen on either side makes two, and a row may be cut at each end.
    // For a view 700 high the bound is 1500, or 30 rows, although 100 comments are loaded.
    EXPECT_LE(page->commentRows() * kRow, 2 * vh + 2 * kRow) << "rows only for the screen and half a screen around";

    // Down the list: nothing is asked while the end is far; near it the next page, and the
    // comments on screen stay where they are when it comes.
    stand.clearRequests();
    // A negative delta moves towards the newest. The loaded comments are 5000 high together, so
    // after 1000 the end is still more than 3000 away.
    view->scrollByUser(-1000);
    timers.advance(20ms);
    // timers.advance() moves the test's own clock, while this waits in real time. Without it an
    // unwanted request might not have reached the stand yet, and the zero below would prove
    // nothing.
    wait(100ms);
    EXPECT_EQ(commentPages(room, rootPost), 0u);
    EXPECT_TRUE(page->hiddenPostBar()->isVisible()) << "the post scrolled away is folded over the top";
    const double toEnd = view->threadViewportModel().extentAfter();
    // Stops 150 short of the loaded end, three rows, which is near enough to ask for the next
    // page. If toEnd is 3500, the scroll is 3350.
    view->scrollByUser(-(toEnd - 150));
    timers.advance(20ms);
    // Noted before the page arrives, since the later comparison needs the position from before the
    // 50 rows were added.
    const QString reading = topComment();
    const int readingY = yOf(reading);
    ASSERT_TRUE(spinUntil([&] { return thread->rawEvents().size() == 150 && !thread->isBottomLoading(); }));
    EXPECT_EQ(commentPages(room, rootPost), 1u);
    // Lets the layout that follows the new rows run, so that the position compared is the settled
    // one.
    QCoreApplication::processEvents();
    EXPECT_EQ(yOf(reading), readingY);
    // No token means there is nothing newer to fetch, so the bottom the button goes to next is the
    // true end of the thread.
    EXPECT_FALSE(thread->bottomToken().has_value());

    // The button: to the newest comment, its bottom on the view's bottom; then it goes.
    testsupport::tap(page->scrollDownButton()->button());
    timers.advance(100ms);
    ASSERT_TRUE(spinUntil([&] { return view->threadViewportModel().extentAfter() == 0; }))
        << view->threadViewportModel().extentAfter() << " " << view->threadViewportModel().pixels() << " "
        << view->threadViewportModel().maxExtent();
    const QString last = thread->messages().last().eventId();
    EXPECT_EQ(thread->messages().last().body(), "комментарий 149");
    EXPECT_EQ(yOf(last) + kRow, vh);
    timers.advance(20ms);
    ASSERT_TRUE(spinUntil([&] { return !page->scrollDownButton()->isVisible(); }));

    // The folded post: back to the top, the post at the top again.
    ASSERT_TRUE(page->hiddenPostBar()->isVisible());
    // The tap goes to the PinnedEvents widget that shows the folded post, found by type among the
    // page's children.
    page->findChild<PinnedEvents*>()->tap();
    ASSERT_TRUE(spinUntil([&] { return view->threadViewportModel().extentBefore() == 0; }));
    EXPECT_EQ(yOf(rootPost), 0);
    ASSERT_TRUE(spinUntil([&] { return !page->hiddenPostBar()->isVisible(); }));
}

TEST_F(ThreadPageViewStand, ReturnSendsOnlyText_OtherKeysReachTheField_AndAClosedThreadHasNoField) {
    connectRoot();
    const QString room = channel();
    const QString rootPost = post(room, "m.room.message", R"({"msgtype": "m.text", "body": "пост"})");
    const QString closedPost = post(room, "m.room.message", R"({"msgtype": "m.text", "body": "без комментариев"})");
    ThreadState* thread = openThread(room, rootPost);
    showPage(room, rootPost, std::make_shared<FixedThreadRows>());
    ASSERT_TRUE(spinUntil([&] { return page->inputBar()->isVisible(); }));
    GrowingTextEdit* field = page->field();
    field->setFocus();
    // Comments leave through the m.comment send path, so counting those requests tells a real send
    // from a mere change in the field. The events posted by the stand's control calls use another
    // path.
    const auto sends = [&] {
        std::size_t count = 0;
        for (const auto& request : stand.requests("/_matrix/client/v3/rooms/"))
            count += request.path.contains("/send/m.comment/") ? 1 : 0;
        return count;
    };
    struct Case {
        const char* name;
        QString text;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString after;
    };
    // Return and keypad Enter are different keys in Qt. A blank Return neither sends nor adds a
    // line, so the three spaces stay as they were, while the other two leave a line break at the
    // end of the text.
    const QList<Case> cases{
        {"a blank Return is consumed", "   ", Qt::Key_Return, Qt::NoModifier, "   "},
        {"Shift+Return adds a line", "а", Qt::Key_Return, Qt::ShiftModifier, "а\n"},
        {"keypad Enter adds a line", "б", Qt::Key_Enter, Qt::KeypadModifier, "б\n"},
    };
    for (const Case& c : cases) {
        field->setPlainText(c.text);
        // setPlainText() puts the cursor at the start, so without this the new line would come
        // before the letter and "а\n" would be "\nа".
        field->moveCursor(QTextCursor::End);
        QTest::keyClick(field, c.key, c.modifiers);
        EXPECT_EQ(field->toPlainText(), c.after) << c.name;
        EXPECT_EQ(sends(), 0u) << c.name;
    }
    EXPECT_EQ(page->sendButton()->isVisible(), true) << "the field holds text";
    field->setPlainText(QStringLiteral("ответ"));
    QTest::keyClick(field, Qt::Key_Return);
    // Sending is asynchronous, so the request and the emptied field are waited for separately.
    ASSERT_TRUE(spinUntil([&] { return sends() == 1u; }));
    ASSERT_TRUE(spinUntil([&] { return field->toPlainText().isEmpty(); }));
    EXPECT_FALSE(page->sendButton()->isVisible());
    // An unset draft and an empty one both count as cleared.
    EXPECT_EQ(thread->inputText().value_or(QString()), QString());

    // The old page is destroyed before the next is built. Plain assignment in showPage() would
    // construct the second page while the first still existed.
    page.reset();
    showPage(room, closedPost, std::make_shared<FixedThreadRows>());
    // closedPost never went through openThread(), so commenting was not allowed for it. The post
    // must be on screen first, or the hidden bar might only mean that the page hadn't loaded yet.
    ASSERT_TRUE(spinUntil([&] { return page->timeline()->itemOfEvent(closedPost) >= 0; }));
    EXPECT_FALSE(page->inputBar()->isVisible()) << "comments are off for this post";
}

TEST_F(ThreadPageViewStand, ThePostAndCommentsAreMessageViewsAndADeletableCommentAsksBeforeItGoes) {
    connectRoot();
    // This local hides the fixture's channel() helper, which therefore can't be called by its
    // plain name in this test.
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
    // The same steps as openThread(), but with ASSERT, so a post that never arrives stops the test
    // before it is dereferenced.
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
    // answer is captured by reference and read at each call, so changing it between two taps
    // changes the reply without building the page again.
    c.confirmDelete = [&] {
        ++asked;
        return threadAnswer(answer);
    };
    page = std::make_unique<ThreadPage>(c, room, root_post);
    page->resize(800, 900);
    page->show();
    ASSERT_TRUE(spinUntil([&] { return page->commentRows() >= 1 && thread->messages().size() >= 1; }));
    QStringList viewed;
    // Rows that show no message, such as the day divider, give a null view here and are skipped.
    for (TimelineRow* row : page->findChildren<TimelineRow*>())
        if (const MessageView* view = messageViewOf(row))
            viewed << view->inputs().event.body();
    // findChildren() follows the widget tree and not the order on screen, so the bodies are sorted
    // before they are compared.
    viewed.sort();
    EXPECT_EQ(viewed, (QStringList{"мой комментарий", "пост"})) << "the post and the comment are message views";

    // Looked up by object name, so menus of the same class elsewhere on the page would not be
    // counted.
    const QList<ZanthQuickActionsWrap*> menus =
        page->findChildren<ZanthQuickActionsWrap*>(QStringLiteral("ThreadPage__commentActions"));
    ASSERT_EQ(menus.size(), 1) << "the user's own comment may be deleted, a day divider offers nothing";
    const QList<ZanthQuickActionData> actions = menus[0]->state().actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0].title, "Удалить сообщение");
    EXPECT_FALSE(actions[0].isDestructive);
    stand.clearRequests();
    actions[0].onTap();
    // The question is asked within the tap itself, so the count can be checked without waiting.
    // The redaction after a yes goes to the server and has to be waited for.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(redactions(), 0u) << "a no keeps the comment";
    answer = true;
    actions[0].onTap();
    EXPECT_EQ(asked, 2);
    ASSERT_TRUE(spinUntil([&] { return redactions() == 1u; }));
}

// A comment names its sender from the room's members, which may come after the comment is drawn:
// the row is drawn again with the name, and the thread's post stands on the left with its insets.
TEST_F(ThreadPageViewStand, ACommenterIsNamedOnceTheMembersArriveAndThePostStandsOnTheLeft) {
    connectRoot();
    // The second user is a member from the start, so the stand can send a comment in that name.
    const QByteArray body = R"({"creator": ")" + kLogin.toUtf8() +
                            R"(", "name": "Канал", "preset": "public_chat", "members": ["pavel.kuznetsov@rf.lumo.test"]})";
    const QString room = QString::fromStdString(std::string(
        boost::json::parse(stand.control("POST", "/_stand/homeserver/rooms", body).toStdString())
            .as_object()
            .at("room_id")
            .as_string()));
    const QString rootPost = post(room, "m.room.message", R"({"msgtype": "m.text", "body": "пост"})");
    stand.control("POST", "/_stand/homeserver/send",
                  R"({"sender": "pavel.kuznetsov@rf.lumo.test", "roomId": ")" + room.toUtf8() +
                      R"(", "type": "m.comment", "content": {"msgtype": "m.text", "body": "чужой комментарий",
                      "m.relates_to": {"rel_type": "m.thread", "event_id": ")" +
                      rootPost.toUtf8() + R"("}}})");
    ThreadState* thread = openThread(room, rootPost);
    ASSERT_TRUE(spinUntil([&] { return thread->rawEvents().size() == 1; }));
    // threadRootId tells the row factory which event is the thread's post. The alignment, the
    // absent sender line and the insets checked at the end are those of a post drawn with it set.
    MessageRowsContext rows;
    rows.kit = &kit;
    rows.threadRootId = rootPost;
    showPage(room, rootPost, std::make_shared<MessageTimelineRowFactory>(rows));
    // Searches the rows afresh on each call, so no view pointer is kept across a redraw. It
    // returns null until a row shows that body.
    const auto viewOf = [&](const QString& body) -> const MessageView* {
        for (TimelineRow* row : page->findChildren<TimelineRow*>())
            if (const MessageView* view = messageViewOf(row); view && view->inputs().event.body() == body)
                return view;
        return nullptr;
    };
    ASSERT_TRUE(spinUntil([&] { return viewOf("чужой комментарий") && viewOf("пост"); }));

    const RoomPtr model = root->getRoomById(room);
    ASSERT_TRUE(model);
    // The member is put into the room's model directly, after the wait above has seen the comment
    // drawn. That fixes the order under test: first the row, then the name.
    model->handleParticipants({User(kPavel, Membership::join, QStringLiteral("Кузнецов Павел"))});
    ASSERT_TRUE(spinUntil([&] {
        const MessageView* comment = viewOf("чужой комментарий");
        return comment && comment->senderLine() && comment->senderLine()->name.startsWith("Кузнецов Павел");
    })) << (viewOf("чужой комментарий") && viewOf("чужой комментарий")->senderLine()
                ? viewOf("чужой комментарий")->senderLine()->name.toStdString()
                : std::string("no sender line"));

    // Under the post in the room, the thread line shows who wrote last, as the server bundles it.
    RoomState* roomState = root->getRoomState(room);
    // A copy, so the same post can be given different unsigned data twice: once with a bundled
    // thread and once with none.
    const Event plainPost = *roomState->historyState()->getEventById(rootPost);
    boost::json::object latest{{"type", "m.comment"}, {"event_id", "$latest"}, {"sender", kPavel.toStdString()},
                               {"room_id", room.toStdString()}, {"origin_server_ts", 1700000000000},
                               {"content", {{"msgtype", "m.text"}, {"body", "чужой комментарий"}}}};
    // The shape Matrix servers use to bundle a thread into its root event. The count of 1 becomes
    // the text "1 комментарий", and the sender of latest_event supplies the avatar.
    const Event threaded = plainPost.withUnsigned(boost::json::object{
        {"m.relations", {{"m.thread", {{"latest_event", latest}, {"count", 1}, {"current_user_participated", false}}}}}});
    MessageViewThreads line(kit, threaded, {});
    ASSERT_TRUE(line.latestAvatar());
    EXPECT_EQ(line.latestAvatar()->width(), 20);
    EXPECT_EQ(line.text()->text(), "1 комментарий");
    MessageViewThreads none(kit, plainPost.withUnsigned(boost::json::object{}), {});
    EXPECT_FALSE(none.latestAvatar()) << "no comment, no avatar";

    const MessageView* postView = viewOf("пост");
    EXPECT_EQ(postView->inputs().alignment, std::optional<Qt::Alignment>(Qt::AlignLeft)) << "the user's own post on the left";
    EXPECT_FALSE(postView->senderLine());
    const QWidget* postRow = postView->parentWidget();
    // The message view may be nested inside its row, so this climbs to the enclosing TimelineRow.
    // mapTo() needs an ancestor, and the walk ends in null if there is none.
    while (postRow && !dynamic_cast<const TimelineRow*>(postRow))
        postRow = postRow->parentWidget();
    ASSERT_TRUE(postRow);
    EXPECT_EQ(postView->mapTo(postRow, QPoint(0, 0)), QPoint(24, 12)) << "24 from the side, 12 from above";
}

// The comment field looks as the chat's: the theme's input border rounded at its ends, the same
// with the focus and without, 24 in from the bar's sides, 12 under its top and 16 over its bottom.
TEST_F(ThreadPageViewStand, TheCommentFieldIsOutlinedAsTheChatsInsideTheBarsInsets) {
    connectRoot();
    const QString room = channel();
    const QString rootPost = post(room, "m.room.message", R"({"msgtype": "m.text", "body": "пост"})");
    openThread(room, rootPost);
    showPage(room, rootPost, std::make_shared<FixedThreadRows>());
    ASSERT_TRUE(spinUntil([&] { return page->inputBar()->isVisible(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    GrowingTextEdit* field = page->field();
    QWidget* bar = page->inputBar();
    // The field's rectangle in the bar's coordinates, whatever widgets lie between the two.
    const QRect inBar(field->mapTo(bar, QPoint(0, 0)), field->size());
    EXPECT_EQ(inBar.left(), 24);
    ASSERT_FALSE(page->sendButton()->isVisible()) << "no text, no button";
    // QRect::right() is the last column inside, left + width - 1. A field 352 wide at 24 ends at
    // 375, and in a bar 400 wide 400 - 1 - 375 gives 24. The bottom inset is worked out the same
    // way. A visible send button would take part of this space.
    EXPECT_EQ(bar->width() - 1 - inBar.right(), 24);
    EXPECT_EQ(inBar.top(), 12);
    EXPECT_EQ(bar->height() - 1 - inBar.bottom(), 16);
    EXPECT_EQ(field->viewport()->geometry().topLeft(), QPoint(12, 6)) << "the text stands inside the outline";

    const QColor border = qcolor(kit.theme().app().inputBorder.colour);
    // Adds up the differences of the three channels and allows 24 in total, so slight blending at
    // the edge still counts as the border's colour.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 24;
    };
    // Samples two pixels of the leftmost column. Halfway down the outline runs along the edge; at
    // row 3 a rounded end has already curved inwards, while a square one would still show the
    // border's colour.
    const auto drawn = [&] {
        const QImage image = field->grab().toImage();
        return std::pair{image.pixelColor(0, image.height() / 2), image.pixelColor(0, 3)};
    };
    field->clearFocus();
    QCoreApplication::processEvents();
    const auto [edge, corner] = drawn();
    EXPECT_TRUE(near(edge, border)) << edge.name().toStdString() << " for " << border.name().toStdString();
    EXPECT_FALSE(near(corner, border)) << "a square corner: " << corner.name().toStdString();
    // A widget reports focus only while its window is active, so the window is activated first.
    page->activateWindow();
    field->setFocus();
    ASSERT_TRUE(spinUntil([&] { return field->hasFocus(); }));
    QCoreApplication::processEvents();
    // Compared exactly, without the tolerance used above: the focus must not change either pixel
    // at all.
    EXPECT_EQ(drawn(), std::pair(edge, corner)) << "the same with the focus";
}

// Whatever share of the view's height the post and the divider take, the list stands exactly at
// its top when it opens and reaches either end exactly: the ends are whole pixels.
TEST_F(ThreadPageViewStand, AtAnyHeightTheListOpensExactlyAtTheTopAndReachesBothEndsExactly) {
    connectRoot();
    const QString room = channel();
    const QString rootPost = post(room, "m.room.message", R"({"msgtype": "m.text", "body": "пост"})");
    comments(room, rootPost, 40);
    ThreadState* thread = openThread(room, rootPost);
    // All 40 comments come in the first page, so no later page can change the extents while the
    // heights are tried.
    ASSERT_TRUE(spinUntil([&] { return thread->rawEvents().size() == 40 && !thread->isBottomLoading(); }));
    showPage(room, rootPost, std::make_shared<FixedThreadRows>());
    TimelineView* view = page->timeline();
    ASSERT_TRUE(spinUntil([&] { return view->itemOfEvent(rootPost) >= 0 && page->divider(); }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    // The heights give the anchor many uneven fractions. The post and divider take a fixed number
    // of pixels, so dividing by the view's height and multiplying back can leave a tiny remainder.
    for (const int height : {601, 656, 700, 733, 756, 777, 811, 901, 1003}) {
        SCOPED_TRACE(height);
        page->resize(400, height);
        QCoreApplication::processEvents();
        const double vh = view->viewport()->height();
        // EXPECT_EQ on doubles is exact, so even a remainder far below a pixel fails here.
        // EXPECT_DOUBLE_EQ serves for the anchor below, where the product itself may be rounded.
        EXPECT_EQ(view->threadViewportModel().pixels(), 0.0);
        EXPECT_EQ(view->threadViewportModel().extentBefore(), 0.0);
        EXPECT_EQ(yOf(rootPost), 0);
        EXPECT_DOUBLE_EQ(view->anchor() * vh, kRow + page->divider()->height() + 24);
    }

    // The page is still 1003 high from the last pass. The comments alone are 40 * 50 = 2000, so
    // there is a lower end to travel to.
    testsupport::tap(page->scrollDownButton()->button());
    timers.advance(100ms);
    ASSERT_TRUE(spinUntil([&] { return view->threadViewportModel().extentAfter() == 0; }))
        << view->threadViewportModel().extentAfter();
    EXPECT_EQ(yOf(thread->messages().last().eventId()) + kRow, view->viewport()->height());
    // The folded post appears once the real one has scrolled away, so it has to be waited for
    // before it can be tapped.
    ASSERT_TRUE(spinUntil([&] { return page->hiddenPostBar()->isVisible(); }));
    page->findChild<PinnedEvents*>()->tap();
    ASSERT_TRUE(spinUntil([&] { return view->threadViewportModel().extentBefore() == 0; }))
        << view->threadViewportModel().extentBefore();
    EXPECT_EQ(view->threadViewportModel().pixels(), 0.0);
    EXPECT_EQ(yOf(rootPost), 0);
}
