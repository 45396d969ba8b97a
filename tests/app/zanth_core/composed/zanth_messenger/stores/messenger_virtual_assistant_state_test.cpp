// The assistant's room: found by its alias, greeted and answered there, and its buttons opening
// only web addresses, only in that room.

#include "app/zanth_messenger/stores/sync_fixture.h"

#include "zanth_messenger/stores/messenger_virtual_assistant_state.h"

#include <boost/json/parse.hpp>

using namespace messenger_stand;

namespace {

// Runs the assistant's state object against the stand's homeserver and checks what it sends, what
// it opens and how its room id changes. The state reaches the repository through the service
// registry and reports back through callbacks, which the fixture turns into a counter and a list
// of opened addresses. Sent messages are not seen by callback: they are read back from the
// requests the stand recorded. So a test that counts them first finds the room by alias, joins it
// and clears the recorded requests.
const QString kAssistantAlias = QStringLiteral("#ivan.petrov_go.lumo.testRoomVA1:lumo.test");

// Whether a url is given decides what a tap does: with one the button may open an address, without
// one it is an answer sent to the room.
VirtualAssistantButton assistantButton(std::optional<QString> id, QString label,
                                       std::optional<QString> url = {}) {
    VirtualAssistantButton button;
    button.id = std::move(id);
    button.label = std::move(label);
    button.url = std::move(url);
    return button;
}

} // namespace

class AssistantStand : public SyncStand {
protected:
    // Each call replaces the earlier state object, so a reference from a previous call must not be
    // used again. The counter and the opened addresses are not reset here.
    MessengerVirtualAssistantState& makeAssistant() {
        MessengerVirtualAssistantState::Collaborators c;
        c.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
        c.alias = [] { return kAssistantAlias; };
        c.roomIdChanged = [this] { ++roomIdChanges; };
        c.openUrl = [this](const QUrl& url) { opened << url; };
        assistant = std::make_unique<MessengerVirtualAssistantState>(std::move(c));
        return *assistant;
    }
    // The messages sent into the assistant's room, as (msgtype, body).
    QList<QPair<QString, QString>> sentToAssistant() {
        QList<QPair<QString, QString>> sent;
        for (const auto& request : stand.requests("/_matrix/client/v3/rooms/")) {
            // Other requests under the same prefix, such as reads, are skipped. The room id in the
            // path is not compared, so a message sent to any room is counted, which makes the
            // checks for an empty list stricter.
            if (request.method != "PUT" || !request.path.contains("/send/m.room.message/"))
                continue;
            const auto content = boost::json::parse(request.body.toStdString()).as_object();
            sent << qMakePair(QString::fromStdString(std::string(content.at("msgtype").as_string())),
                              QString::fromStdString(std::string(content.at("body").as_string())));
        }
        return sent;
    }

    std::unique_ptr<MessengerVirtualAssistantState> assistant;
    QList<QUrl> opened;
    int roomIdChanges = 0;
};

TEST_F(AssistantStand, TheRoomIsFoundByAliasAndOnlyThenGreetedAndAnswered) {
    MessengerVirtualAssistantState& state = makeAssistant();
    // Before the room is known both sends do nothing.
    runSync(state.sendInitMessage());
    runSync(state.sendUserAnswer(assistantButton("1", "Да"), QString("sel")));
    EXPECT_TRUE(sentToAssistant().isEmpty());

    runSync(state.initialize());
    ASSERT_TRUE(state.roomId()) << state.error().toStdString();
    EXPECT_EQ(roomIdChanges, 1);
    EXPECT_FALSE(state.isLoading());
    // The test joins the room itself, because a Matrix homeserver takes messages only from joined
    // members.
    const LoadResult<QString> joined =
        runSync(ServiceRegistry::instance().get<MessengerRepository>().joinRoomById(*state.roomId()));
    ASSERT_TRUE(joined.isSuccess()) << joined.errorMessage().toStdString();
    stand.clearRequests();

    runSync(state.sendInitMessage());
    runSync(state.sendUserAnswer(assistantButton(std::nullopt, "Нет"), std::nullopt));
    const auto sent = sentToAssistant();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], qMakePair(QString("m.start_chatbot"), QString()));
    EXPECT_EQ(sent[1].first, "m.button_selected");
    // Compared as text, so the key order counts too. With both ids absent, the selection id
    // becomes a JSON null while the button id becomes the string "null".
    EXPECT_EQ(sent[1].second, R"({"buttons_selection_id":null,"button_id":"null","button_label":"Нет"})");
    EXPECT_TRUE(state.error().isNull());

    runSync(state.dispose());
    EXPECT_EQ(state.roomId(), std::nullopt);
    // Losing the room id is reported as well as finding it: one change from initialize, the second
    // from dispose.
    EXPECT_EQ(roomIdChanges, 2);
}

TEST_F(AssistantStand, AnUnknownAliasLeavesTheRoomUnknownWithTheLookupsError) {
    // Built by hand because the alias must differ from the fixture's; the room id and address
    // callbacks stay unset.
    MessengerVirtualAssistantState::Collaborators c;
    c.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
    c.alias = [] { return QStringLiteral("#nobody_go.lumo.testRoomVA1:lumo.test"); };
    MessengerVirtualAssistantState state(std::move(c));
    runSync(state.initialize());
    EXPECT_EQ(state.roomId(), std::nullopt);
    EXPECT_TRUE(state.error().contains("Не удалось найти чат по указанному псевдониму"))
        << state.error().toStdString();
    EXPECT_FALSE(state.isLoading());
}

TEST_F(AssistantStand, AButtonOpensOnlyAWebAddressAndOnlyInTheAssistantsRoom) {
    MessengerVirtualAssistantState& state = makeAssistant();
    runSync(state.initialize());
    ASSERT_TRUE(state.roomId());
    const QString room = *state.roomId();
    using Outcome = MessengerVirtualAssistantState::ButtonOutcome;
    struct Case {
        const char* what;
        QString roomId;
        std::optional<QString> url;
        Outcome outcome;
    };
    // Here room is the assistant's room and roomId the fixture's ordinary one. The last row has no
    // address, so it shows that the room check covers answers as well as links.
    const Case cases[] = {
        {"https in the room", room, QString("https://portal.lumo.test/vacation"), Outcome::opened},
        {"http in the room", room, QString("http://portal.lumo.test/"), Outcome::opened},
        {"another room", roomId, QString("https://portal.lumo.test/vacation"), Outcome::ignored},
        {"no room id", QString(), QString("https://portal.lumo.test/"), Outcome::ignored},
        {"a script", room, QString("javascript:alert(1)"), Outcome::ignored},
        {"a local file", room, QString("file:///etc/passwd"), Outcome::ignored},
        {"another scheme", room, QString("ftp://portal.lumo.test/"), Outcome::ignored},
        {"no host", room, QString("https:///nowhere"), Outcome::ignored},
        {"a plain answer elsewhere", roomId, std::nullopt, Outcome::ignored},
    };
    for (const Case& c : cases) {
        opened.clear();
        const auto outcome =
            state.tapButton(c.roomId, assistantButton("b", "Подробнее", c.url), QString("sel"));
        EXPECT_EQ(outcome, c.outcome) << c.what;
        EXPECT_EQ(opened.size(), c.outcome == Outcome::opened ? 1 : 0) << c.what;
    }
    // An answer goes out after tapButton has returned, so a wrongly sent one needs time to reach
    // the stand before the check.
    wait(100ms);
    EXPECT_TRUE(sentToAssistant().isEmpty()) << "a button with an address or in another room sent an answer";

    // A button without an address answers in the room.
    runSync(ServiceRegistry::instance().get<MessengerRepository>().joinRoomById(room));
    stand.clearRequests();
    // The outcome is returned before the send is done, hence the wait for both the request and the
    // end of loading.
    EXPECT_EQ(state.tapButton(room, assistantButton("7", "Да"), QString("sel-1")), Outcome::answered);
    ASSERT_TRUE(spinUntil([&] { return sentToAssistant().size() == 1 && !state.isLoading(); }));
    EXPECT_EQ(sentToAssistant()[0].second,
              R"({"buttons_selection_id":"sel-1","button_id":"7","button_label":"Да"})");
}
