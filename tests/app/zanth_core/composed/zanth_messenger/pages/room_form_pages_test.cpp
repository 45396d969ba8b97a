// The invite links page, the poll form, the poll results, the room picker's forwarding and the
// source pages against the stand: what each sends, when their main buttons are enabled, how they close, and what the
// results show.

#include "app/zanth_core/composed/zanth_messenger/pages/modal_pages_fixture.h"

#include "support/ui/manual_animation_driver.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/zanth_date_picker.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/primitives/outlined_field.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/kit/zanth_snack_bar.h"
#include "zanth_common/ui/kit/zanth_switcher.h"
#include "zanth_messenger/pages/invite_links/room_invite_links_page.h"
#include "zanth_messenger/pages/polls/create_poll_page.h"
#include "zanth_messenger/pages/polls/poll_result_page.h"
#include "zanth_messenger/pages/room_picker/room_selection_page.h"
#include "zanth_messenger/pages/source/source_pages.h"
#include "zanth_common/ui/kit/pull_to_refresh.h"
#include <QLabel>
#include "zanth_messenger/services/matrix_paths.h"
#include "zanth_messenger/stores/room_selection_page_state.h"
#include "zanth_messenger/stores/room_history_state.h"
#include "zanth_messenger/services/repository_room_backend.h"
#include "zanth_common/ui/primitives/text_view.h"
#include <gmock/gmock.h>
#include "zanth_messenger/stores/create_poll_state_local.h"
#include "zanth_messenger/stores/room_invite_links_state.h"
#include "zanth_messenger/stores/room_state.h"

#include <QTest>
#include <QPlainTextEdit>
#include <QVariantAnimation>

using namespace messenger_stand;
using namespace testsupport;

namespace {

// Runs the invite, poll, results, forwarding and source pages against a stand server that records
// what they send. A test makes its rooms on the stand, connects the shared root, builds a page,
// and then drives it through its store, taps or keys. Outcomes are read from the recorded
// requests, the texts showing and the counted close calls. Rooms must have reached the root before
// a page is built over them, and recorded requests are cleared just before the action under test,
// so that setup traffic is not counted.
const QString kGenerateLinkPath = QStringLiteral("/generate_link");

} // namespace

// Adds one owned page, a close counter and an optional room backend to the modal stand. Close
// callbacks only count, so a page that has asked to close stays alive and can still be inspected.
class RoomFormPagesStand : public ModalPagesStand {
protected:
    // The order matters. The page goes first because it was built with plain pointers to the kit,
    // the modals and the root. The root is then disposed of while the backend is still installed,
    // and the backend itself is freed only after the base class has finished.
    void TearDown() override {
        page.reset();
        // Only the tests that installed a backend dispose of the root here.
        if (backend && root)
            runSync(root->dispose());
        ModalPagesStand::TearDown();
        // Kept until now so that nothing torn down by the base class outlives the backend it may
        // read through.
        backend.reset();
    }
    // Looks through the test window, so it sees placed pages and what opens over them, but not a
    // page built without a parent.
    bool showing(const QString& text) { return !textsShowing(&window, text).isEmpty(); }
    // Picks the link requests by the end of their path, so the room's id in the middle need not be
    // known.
    std::vector<testsupport::RecordedRequest> linkRequests() {
        std::vector<testsupport::RecordedRequest> out;
        for (auto& request : stand.requests("/_matrix/client/"))
            if (request.path.endsWith(kGenerateLinkPath))
                out.push_back(std::move(request));
        return out;
    }
    // Takes ownership of the new page and deletes the one placed before, so a reference returned
    // by an earlier call dangles after the next. The window becomes the Qt parent as well. There
    // is no double deletion, because a widget destroyed first takes itself off its parent.
    template <typename Page> Page& place(Page* made) {
        page.reset(made);
        made->setParent(&window);
        made->resize(420, 800);
        // Setting a parent hides a widget, so it has to be shown after that.
        made->show();
        run();
        return *made;
    }
    // A group of the user's own: 100, so that links and polls are allowed.
    RoomPtr ownGroup(const QString& name) {
        // The name is put into the JSON as it is, so it must hold no quotes or backslashes.
        const QString id = makeRoom(kLogin, QByteArray(R"("name": ")") + name.toUtf8() + R"(", "preset": "private_chat")");
        // The first group of a test connects the root. A later one only syncs it, so that rooms
        // and states already handed out stay valid.
        if (!root)
            connectRoot();
        else
            syncRoot();
        // Knowing the room is not enough, since the pages depend on the user's rights in it. A
        // fatal assertion cannot be used in a function that returns a value, so a failure here may
        // return null and the callers assert the result.
        EXPECT_TRUE(spinUntil([&] { return root->getRoomById(id) && root->getRoomById(id)->canGenerateLink(); }));
        return root->getRoomById(id);
    }
    // Builds the form as for a new poll and places it, which deletes any form opened earlier in
    // the same test.
    CreatePollPage& openPollForm(const RoomPtr& room) {
        CreatePollPageContext context;
        context.kit = &kit;
        context.modals = modals.get();
        context.root = root.get();
        context.close = [this] { ++closed; };
        return place(new CreatePollPage(context, room, std::nullopt, false));
    }

    std::unique_ptr<QWidget> page;
    // Tests that close more than one form set this back to zero between them.
    int closed = 0;
    // Stays null except in the tests that read a room's history.
    std::unique_ptr<RepositoryRoomBackend> backend;
};

// Goes through the option's states in turn on one page: off, on without a day, on with today, on
// with the day cleared, and off again.
TEST_F(RoomFormPagesStand, AnInviteLinkIsOpenEndedAtOnceOrValidToTheEndOfThePickedDay) {
    const RoomPtr group = ownGroup(QStringLiteral("Ссылочная"));
    ASSERT_TRUE(group);
    QStringList shownLinks;
    RoomInviteLinksPageContext context;
    context.kit = &kit;
    context.root = root.get();
    context.repository = [] { return ServiceRegistry::instance().find<MessengerRepository>(); };
    context.modals = modals.get();
    context.showLink = [&](const QString& link, const RoomPtr& room) {
        EXPECT_EQ(room->id(), group->id());
        shownLinks << link;
    };
    RoomInviteLinksPage& links = place(new RoomInviteLinksPage(context, group->id()));
    EXPECT_TRUE(showing(QStringLiteral("Срок действия ссылки")));
    EXPECT_TRUE(links.isGenerateEnabled());
    EXPECT_EQ(links.datePicker(), nullptr);
    // Opening the page may have sent requests of its own. After this, one recorded link request
    // means one generation.
    stand.clearRequests();
    runSync(links.generate());
    auto sent = linkRequests();
    ASSERT_EQ(sent.size(), 1u);
    // The whole body is compared, so an expiry time sent along with an open-ended link would fail
    // here.
    EXPECT_EQ(ordered(bodyOf(sent[0])), orderedJson(R"({"is_expirable": false})"));
    ASSERT_EQ(shownLinks.size(), 1);

    // The option on: nothing can be generated until a day is picked; days before today cannot be.
    ASSERT_TRUE(links.expiryToggle());
    // The tap lands on the switch's knob, so the gesture is tested along with the store.
    tap(links.expiryToggle()->knob());
    ASSERT_TRUE(spinUntil([&] { return links.datePicker() != nullptr; }));
    EXPECT_TRUE(links.store().isExpiredDateEditing());
    EXPECT_FALSE(links.isGenerateEnabled());
    // The earliest day is local midnight today, which leaves today itself selectable.
    EXPECT_EQ(RoomInviteLinksPage::earliestDay(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    // Read once, so the day set and the time expected below agree even if midnight passes in
    // between.
    const QDate today = QDate::currentDate();
    // The day is set in the store, not through the calendar, and the button and the picker's text
    // must follow it.
    links.store().setExpiredDate(today);
    ASSERT_TRUE(spinUntil([&] { return links.isGenerateEnabled(); }));
    EXPECT_FALSE(links.datePicker()->shownText().isEmpty());
    stand.clearRequests();
    runSync(links.generate());
    sent = linkRequests();
    ASSERT_EQ(sent.size(), 1u);
    const boost::json::object body = bodyOf(sent[0]);
    EXPECT_TRUE(body.at("is_expirable").as_bool());
    // The day is turned into its last whole second in local time. On a day of 24 hours that is
    // 86399 seconds after midnight, sent as milliseconds.
    EXPECT_EQ(body.at("expire_ts_millis").to_number<qint64>(),
              QDateTime(today, QTime(23, 59, 59)).toMSecsSinceEpoch())
        << "today's link lasts to the day's last second";
    ASSERT_EQ(shownLinks.size(), 2);
    EXPECT_NE(shownLinks[1], shownLinks[0]) << "the sheet shows the newest link";
    // The store keeps just the newest link, the same one that was handed to the callback.
    EXPECT_EQ(links.store().generatedLink(), shownLinks[1]);

    // Clearing the day disables it again; the option off enables it and forgets the day.
    links.store().setExpiredDate(std::nullopt);
    // The button follows the store through the event loop, so the change is waited for.
    ASSERT_TRUE(spinUntil([&] { return !links.isGenerateEnabled(); }));
    tap(links.expiryToggle()->knob());
    // Both are waited for together, since the button and the picker need not change in the same
    // turn.
    ASSERT_TRUE(spinUntil([&] { return links.isGenerateEnabled() && !links.datePicker(); }));
    // With the day forgotten, turning the option on again starts without one.
    EXPECT_FALSE(links.store().expiredDate().has_value());
}

// Runs a table of drafts through one form. For each row the store's own verdict and the button's
// state must both match the expected one.
TEST_F(RoomFormPagesStand, ThePollFormIsSendableOnlyWithAKindAQuestionOfFiveAndTwoFilledAnswers) {
    const RoomPtr group = ownGroup(QStringLiteral("Опросная"));
    ASSERT_TRUE(group);
    CreatePollPage& form = openPollForm(group);
    CreatePollStateLocal& store = form.store();
    struct Case {
        const char* what;
        bool kind;
        QString question;
        QStringList options;
        bool valid;
    };
    // The longest text still accepted. One more character makes the 341 of the last row.
    const QString longest(CreatePollStateLocal::kMaxLength, QLatin1Char('x'));
    // The rows stand on both sides of each limit. For example, the padded question is 8 characters
    // long but 4 once trimmed, one short of the 5 needed, while the 341-character answer is cut to
    // 340 and so stays valid.
    const Case cases[] = {
        {"no kind", false, "Обедаем?", {"Да", "Нет"}, false},
        {"four characters", true, "Обед", {"Да", "Нет"}, false},
        {"four once trimmed", true, "  Обед  ", {"Да", "Нет"}, false},
        {"five characters", true, "Обеды", {"Да", "Нет"}, true},
        {"one answer", true, "Обедаем?", {"Да"}, false},
        {"a blank answer", true, "Обедаем?", {"Да", "   "}, false},
        {"answers of 340", true, "Обедаем?", {longest, longest}, true},
        // The answer's field keeps 340 of them.
        {"an answer of 341 typed", true, "Обедаем?", {"Да", longest + "x"}, true},
    };
    // The form is reused, so every row sets the kind, the question and the number of answers anew.
    // Otherwise a value left from the row before could decide the result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind)
            store.setPollType(store.pollKinds().first());
        else
            store.bindableCheckedPollKind().setValue(std::nullopt);
        // Goes in through the field's state, as text set by the program and not typed.
        store.articleState()->setControllerText(c.question);
        // Shrinks from the end and stops at one answer. Going from two answers to a row with one
        // removes index 1 and adds nothing.
        while (store.options().size() > 1)
            store.removeAt(int(store.options().size()) - 1);
        while (store.options().size() < c.options.size())
            store.addEmptyOption();
        // Overwrites each answer, including the first, which was never removed and still holds the
        // previous row's text.
        for (int i = 0; i < c.options.size(); ++i)
            store.options()[i]->setControllerText(c.options[i]);
        // Lets the form take up the store's changes before the button is read.
        run();
        EXPECT_EQ(store.isValid(), c.valid);
        EXPECT_EQ(form.isSubmitEnabled(), c.valid);
        // Checks the cut itself: the row with 341 characters would otherwise pass merely by being
        // valid.
        for (const ZanthTextFieldStateLocal* option : store.options())
            EXPECT_LE(option->text().size(), CreatePollStateLocal::kMaxLength);
    }

    // The question field takes no 341st character.
    QPlainTextEdit* editor = qobject_cast<QPlainTextEdit*>(form.questionField()->editor());
    // The editor must be a plain text edit, as the key clicks below are meant for its typing path.
    ASSERT_TRUE(editor);
    store.articleState()->setControllerText(QString());
    editor->setFocus();
    // Typing takes another path than setting the text, so the limit is checked there too: 341 keys
    // are pressed and 340 characters remain.
    QTest::keyClicks(editor, QString(CreatePollStateLocal::kMaxLength + 1, QLatin1Char('q')));
    EXPECT_EQ(store.articleState()->text().size(), CreatePollStateLocal::kMaxLength);
}

// Grows one form from a single answer to the limit and then back below it, reading the handles,
// the add button and the hint along the way.
TEST_F(RoomFormPagesStand, PollAnswersGainHandlesFromTwoStopAtTwentyAndAreAddedOnlyWhenAllAreFilled) {
    const RoomPtr group = ownGroup(QStringLiteral("Опросная"));
    ASSERT_TRUE(group);
    CreatePollPage& form = openPollForm(group);
    CreatePollStateLocal& store = form.store();
    // The fields are built from the store's answers through the event loop, so the first one is
    // waited for.
    ASSERT_TRUE(spinUntil([&] { return form.optionFields().size() == 1; }));
    EXPECT_FALSE(form.optionHasHandle(0)) << "one answer is neither moved";
    EXPECT_FALSE(form.optionIsRemovable(0)) << "nor swiped away";
    // One of the 20 answers exists already, which leaves 19.
    EXPECT_EQ(form.limitText(), "Можно добавить 19 вариантов");
    ASSERT_TRUE(form.showsAddButton());
    EXPECT_FALSE(form.isAddButtonActive()) << "a blank answer keeps the button grey";

    // Each turn fills the last answer and adds a blank one after it. The loop leaves at the
    // twentieth before tapping, because no add button is left then: 19 taps plus the first answer
    // make 20.
    for (int i = 0; i < CreatePollStateLocal::kMaxOptions; ++i) {
        store.options().last()->setControllerText(QStringLiteral("Ответ %1").arg(i + 1));
        run();
        if (i + 1 == CreatePollStateLocal::kMaxOptions)
            break;
        // Filling the newest blank answer is what makes the button active again, so this is
        // checked on every turn that adds one.
        ASSERT_TRUE(form.isAddButtonActive()) << i;
        form.tapAddButton();
        run();
    }
    ASSERT_EQ(form.optionFields().size(), CreatePollStateLocal::kMaxOptions);
    EXPECT_EQ(form.limitText(), "Добавлено максимальное количество ответов");
    EXPECT_FALSE(form.showsAddButton());
    EXPECT_TRUE(form.optionHasHandle(0));
    EXPECT_TRUE(form.optionIsRemovable(19));
    // Labels count from one, so index 19 reads as 20.
    EXPECT_EQ(form.optionFields()[19]->field()->label(), "Вариант 20");

    // The higher index goes first. After it 19 answers are left, so index 18 is again the last
    // one.
    store.removeAt(19);
    store.removeAt(18);
    run();
    // 18 answers leave 2. The noun also changes its form here, unlike with 19, so the plural rule
    // is covered as well.
    EXPECT_EQ(form.limitText(), "Можно добавить 2 варианта");
}

// Opens three forms in turn: one untouched, one closed by request after a change, and one left by
// the Escape key.
TEST_F(RoomFormPagesStand, AnUntouchedPollFormClosesAtOnceAndAChosenKindAsksFirst) {
    const RoomPtr group = ownGroup(QStringLiteral("Опросная"));
    ASSERT_TRUE(group);
    {
        CreatePollPage& form = openPollForm(group);
        // Can be run to its end at once because no question is asked. The changed form below has
        // to be handled differently.
        runSync(form.requestClose());
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(showing(QStringLiteral("Отменить создание опроса?")));
    }
    closed = 0;
    CreatePollPage& form = openPollForm(group);
    // Choosing a kind alone makes the form a draft, with the question and the answers still empty.
    form.store().setPollType(form.store().pollKinds().last());
    run();
    EXPECT_EQ(form.kindDescription(), "Голосующие увидят результаты после завершения голосования");
    // The task is kept and not run to its end, since it finishes only when the question is
    // answered. Waiting for it here would block the tap that answers it.
    auto asking = form.requestClose();
    run();
    ASSERT_TRUE(showing(QStringLiteral("Отменить создание опроса?")));
    tapText(&window, QStringLiteral("Нет, продолжить"));
    run();
    // The task also ends when the user declines, without the close callback being called.
    ASSERT_TRUE(spinUntil([&] { return asking.isReady(); }));
    EXPECT_EQ(closed, 0) << "continuing keeps the form";
    // Asking again after a refusal must bring the question back, not close at once.
    auto again = form.requestClose();
    run();
    ASSERT_TRUE(showing(QStringLiteral("Отменить создание опроса?")));
    tapText(&window, QStringLiteral("Да, отменить"));
    run();
    ASSERT_TRUE(spinUntil([&] { return again.isReady(); }));
    EXPECT_EQ(closed, 1);

    // Escape on a draft asks as the close icon does.
    closed = 0;
    CreatePollPage& escaped = openPollForm(group);
    escaped.store().setPollType(escaped.store().pollKinds().first());
    run();
    // Sent to the editor inside the form, so the key has to get past the text field to reach the
    // page.
    QTest::keyClick(escaped.questionField()->editor(), Qt::Key_Escape);
    run();
    ASSERT_TRUE(showing(QStringLiteral("Отменить создание опроса?")));
    EXPECT_EQ(closed, 0);
    // Answers the question so that it is not left waiting when the form is destroyed.
    tapText(&window, QStringLiteral("Нет, продолжить"));
    run();
}

// Fills the least that can be sent, submits it, and then checks the request, the close call and
// the notice.
TEST_F(RoomFormPagesStand, ASentPollIsAnnouncedAndClosesTheForm) {
    const RoomPtr group = ownGroup(QStringLiteral("Опросная"));
    ASSERT_TRUE(group);
    CreatePollPage& form = openPollForm(group);
    CreatePollStateLocal& store = form.store();
    store.setPollType(store.pollKinds().first());
    store.articleState()->setControllerText(QStringLiteral("Где обедаем?"));
    store.options().first()->setControllerText(QStringLiteral("Столовая"));
    // The form starts with one answer, and two filled ones are needed before the button is
    // enabled.
    store.addEmptyOption();
    store.options().last()->setControllerText(QStringLiteral("Кафе"));
    run();
    ASSERT_TRUE(form.isSubmitEnabled());
    stand.clearRequests();
    // Calls the form's submit directly and waits for it, so the request is already recorded
    // afterwards.
    runSync(form.submit());
    bool sent = false;
    // The event type is looked for inside the path because a transaction id comes after it.
    for (const auto& request : stand.requests("/_matrix/client/"))
        if (request.path.contains(QStringLiteral("/send/m.poll.start/")))
            sent = true;
    EXPECT_TRUE(sent);
    EXPECT_EQ(closed, 1);
    // The notice belongs to the modals and not to the form, so it is still there after the close
    // call.
    ASSERT_NE(modals->currentSnackBar(), nullptr);
    EXPECT_TRUE(showing(QStringLiteral("Опрос успешно создан")));
}

// Two polls are made in one room, one with a vote and one without, so that both final states come
// from the same history.
TEST_F(RoomFormPagesStand, PollResultsShowPlaceholdersWhileLoadingThenVotersByAnswerOrNoVotes) {
    const RoomPtr group = ownGroup(QStringLiteral("Голосование"));
    ASSERT_TRUE(group);
    // Sends an event as the user and returns the id the stand gave it. The content is inserted as
    // raw JSON, so it has to be a complete object.
    const auto sendEvent = [&](const QByteArray& type, const QByteArray& content) {
        const QByteArray sent = stand.control(
            "POST", "/_stand/homeserver/send",
            QByteArray(R"({"sender": ")") + kLogin.toUtf8() + R"(", "roomId": ")" + group->id().toUtf8() +
                R"(", "type": ")" + type + R"(", "content": )" + content + "}");
        return QString::fromStdString(std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    };
    // The question fills all three text fields of the poll. Its two answers have the ids a and b,
    // which a vote refers to.
    const auto startPoll = [&](const QByteArray& question) {
        return sendEvent("m.poll.start", R"({"text": ")" + question + R"(", "poll.start": {"question": {"body": ")" +
                                             question + R"(", "msgtype": "m.text", "text": ")" + question +
                                             R"("}, "kind": "poll.disclosed", "max_selections": 1,
                                             "answers": [{"id": "a", "text": "Море"}, {"id": "b", "text": "Горы"}]}})");
    };
    const QString voted = startPoll("Куда едем?");
    // The vote is tied to its poll by the event id and names answer a, so b is left with no voter.
    sendEvent("poll.response", R"({"m.relates_to": {"rel_type": "m.vote", "event_id": ")" + voted.toUtf8() +
                                   R"("}, "poll.response": {"answers": ["a"]}})");
    const QString silent = startPoll("Когда едем?");
    // The history reads its pages through the rooms' backend.
    backend = std::make_unique<RepositoryRoomBackend>(
        [] { return ServiceRegistry::instance().find<MessengerRepository>(); }, [this] { return storage.get(); });
    backend->install();
    // The state belongs to the root, so this reference must not be used after the root is disposed
    // of.
    RoomState& state = *root->getRoomState(group->id());
    runSync(state.initialize(std::nullopt, std::nullopt, true));
    ASSERT_TRUE(state.historyState());
    // Both polls are looked up by id and dereferenced below, which is valid only once the history
    // knows them.
    ASSERT_TRUE(spinUntil([&] {
        return state.historyState()->knowAboutEvent(voted) && state.historyState()->knowAboutEvent(silent);
    }));

    const auto repository = [this] { return root->repository(); };
    {
        PollResultPage results(kit, state.historyState()->getEventById(voted)->asPoll(), state.room(),
                               repository, [] {});
        // Read before the event loop has turned, so the voters cannot have arrived yet.
        EXPECT_EQ(results.mode(), "loading");
        EXPECT_EQ(results.placeholderCount(), 10);
        ASSERT_TRUE(spinUntil([&] { return results.mode() == "list"; }));
        // Two answers but one header: an answer without votes gets no group of its own.
        ASSERT_EQ(results.headers().size(), 1);
        // Any percentage passes. What matters is the form of the header and that it names the
        // voted answer.
        EXPECT_THAT(results.headers().first().toStdString(), testing::MatchesRegex("[0-9]+% — Море"));
        EXPECT_EQ(results.placeholderCount(), 0);
    }
    PollResultPage results(kit, state.historyState()->getEventById(silent)->asPoll(), state.room(),
                           repository, [] {});
    // An answer without voters ends in a mode of its own, not in a list of no rows.
    ASSERT_TRUE(spinUntil([&] { return results.mode() == "empty"; }));
    EXPECT_TRUE(results.headers().isEmpty());
    // This page was never placed in the window, so its texts are gathered from its own children.
    QStringList texts;
    for (const TextView* view : results.findChildren<TextView*>())
        texts << view->text();
    EXPECT_TRUE(texts.contains("Нет голосов")) << texts.join(" | ").toStdString();
}

// One picker is asked to forward twice. The first question is declined and the second confirmed,
// so the choice has to survive the refusal.
TEST_F(RoomFormPagesStand, ForwardingAsksFirstAndDecliningKeepsTheChoice) {
    // The first call connects the root and the second syncs it, so both rooms end up in the same
    // root.
    const RoomPtr from = ownGroup(QStringLiteral("Откуда"));
    const RoomPtr to = ownGroup(QStringLiteral("Куда"));
    ASSERT_TRUE(from && to);
    const QByteArray sent = stand.control(
        "POST", "/_stand/homeserver/send",
        QByteArray(R"({"sender": ")") + kLogin.toUtf8() + R"(", "roomId": ")" + from->id().toUtf8() +
            R"(", "type": "m.room.message", "content": {"msgtype": "m.text", "body": "Пересылаемое"}})");
    const QString messageId =
        QString::fromStdString(std::string(boost::json::parse(sent.toStdString()).at("event_id").as_string()));
    backend = std::make_unique<RepositoryRoomBackend>(
        [] { return ServiceRegistry::instance().find<MessengerRepository>(); }, [this] { return storage.get(); });
    backend->install();
    RoomState& source = *root->getRoomState(from->id());
    runSync(source.initialize(std::nullopt, std::nullopt, true));
    ASSERT_TRUE(source.historyState());
    // The message is dereferenced below, so it must be in the history first.
    ASSERT_TRUE(spinUntil([&] { return source.historyState()->knowAboutEvent(messageId); }));

    RoomSelectionPageContext context;
    context.kit = &kit;
    context.root = root.get();
    context.modals = modals.get();
    context.close = [this] { ++closed; };
    RoomSelectionItems items;
    items.messages = {*source.historyState()->getEventById(messageId)};
    RoomSelectionPage& picker = place(new RoomSelectionPage(context, QStringLiteral("Переслать сообщение"), items));
    picker.store().toggleRoom(root->getRoomById(to->id()));
    // The title is updated through the event loop. Once it counts one room, the choice has taken
    // effect.
    ASSERT_TRUE(spinUntil([&] { return picker.title() == "Выбрано: 1"; }));
    stand.clearRequests();
    // One send to many rooms, which the body names.
    const auto forwards = [&] {
        // Counts only the requests whose room list is exactly the chosen room. A forward to
        // another room, or to more rooms than that one, is not counted.
        std::size_t count = 0;
        for (const auto& request : stand.requests("/_matrix/client/r0/rooms/send/")) {
            const boost::json::object body = bodyOf(request);
            if (body.contains("rooms") && ordered(body.at("rooms")) == ordered(boost::json::array{to->id().toStdString()}))
                ++count;
        }
        return count;
    };

    // The task is held because it waits for the answer to the question. Running it to its end here
    // would never return.
    auto declined = picker.act();
    run();
    ASSERT_TRUE(showing(QStringLiteral("Вы действительно хотите переслать сообщение?")));
    // The buttons are found by their ids, so their captions may change without breaking the test.
    tap(labelled(&window, QStringLiteral("@idCancelBtn")));
    run();
    ASSERT_TRUE(spinUntil([&] { return declined.isReady(); }));
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(picker.title(), "Выбрано: 1") << "declining keeps the choice";
    EXPECT_EQ(forwards(), 0u);

    auto agreed = picker.act();
    run();
    ASSERT_TRUE(showing(QStringLiteral("Вы действительно хотите переслать сообщение?")));
    tap(labelled(&window, QStringLiteral("@idConfirmBtn")));
    // Confirming starts a real send, so events are turned on every check until the task is done.
    ASSERT_TRUE(spinUntil([&] {
        run();
        return agreed.isReady();
    }));
    // Still one in total, as the declined attempt sent nothing.
    EXPECT_EQ(forwards(), 1u);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(showing(QStringLiteral("Сообщение переслано")));
}

// Looks at three source pages: a room named with blanks, a named room, and a message that is
// neither a reply nor edited.
TEST_F(RoomFormPagesStand, SourcePagesLeaveBlankValuesOutButAlwaysShowTheIdPowerLevelsAndSummary) {
    // Made before the root connects, so that the connection below can bring both rooms. It is
    // still waited for, since only the other room is awaited by the helper.
    const QString blank = makeRoom(kLogin, R"("name": "   ", "preset": "private_chat")");
    const RoomPtr named = ownGroup(QStringLiteral("Исходная"));
    ASSERT_TRUE(named);
    ASSERT_TRUE(spinUntil([&] { return root->getRoomById(blank) != nullptr; }));

    RoomSourcePage blankPage(kit, root->getRoomById(blank), [] {}, [] {});
    const QStringList blankCaptions = blankPage.captions();
    EXPECT_EQ(blankCaptions.first(), "Идентификатор комнаты (roomId)");
    EXPECT_FALSE(blankCaptions.contains("Название комнаты")) << "a name of blanks is no name";
    // No description was given when the room was made, so there is no caption for one.
    EXPECT_FALSE(blankCaptions.contains("Описание комнаты"));
    EXPECT_TRUE(blankCaptions.contains("PowerLevels"));
    EXPECT_EQ(blankCaptions.last(), "Summary");

    int refreshed = 0;
    // The second callback is the refresh, counted here. It starts no fetch.
    RoomSourcePage namedPage(kit, named, [] {}, [&] { ++refreshed; });
    EXPECT_TRUE(namedPage.captions().contains("Название комнаты"));
    // The return value tells that the gesture was accepted, and the callback has run by the next
    // line.
    ASSERT_TRUE(namedPage.pullToRefresh()->refresh());
    EXPECT_EQ(refreshed, 1);
    ASSERT_TRUE(spinUntil([&] { return !namedPage.pullToRefresh()->isRefreshing(); }))
        << "the gesture ends without waiting for the fetch";

    // An event that is neither a reply nor edited: its ids and date only, then the whole of it.
    Event event = Event::fromMatrixEvent(
        boost::json::parse(R"({"event_id": "$e1", "type": "m.room.message", "sender": "@someone:lumo.test",
                               "origin_server_ts": 1700000000000, "content": {"msgtype": "m.text", "body": "Текст"}})")
            .as_object(),
        named->id());
    MessengerEventSourcePage eventPage(kit, event, [] {});
    const QStringList eventCaptions = eventPage.captions();
    // Only the first three captions are compared, as the event's JSON comes after them.
    EXPECT_EQ(eventCaptions.mid(0, 3), (QStringList{"Идентификатор комнаты", "Идентификатор эвента", "Создан"}));
    EXPECT_FALSE(eventCaptions.contains("Идентификатор отношения к другому эвенту"));
    EXPECT_FALSE(eventCaptions.contains("Изменен"));
    // The event may be spread over more than one label, so it is enough that one of them holds the
    // body.
    bool wholeShown = false;
    // The searched text has a space after the colon, so this depends on the JSON being laid out
    // for reading.
    for (const QLabel* json : eventPage.findChildren<QLabel*>(QStringLiteral("SourcePage__json")))
        wholeShown = wholeShown || json->text().contains(QStringLiteral("\"body\": \"Текст\""));
    EXPECT_TRUE(wholeShown);
}
