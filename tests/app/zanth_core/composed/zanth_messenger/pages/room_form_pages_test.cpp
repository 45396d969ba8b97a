// The invite links page and the poll form against the stand: what each sends, when their main
// buttons are enabled, and how they close.

#include "app/zanth_core/composed/zanth_messenger/stores/room_admin_fixture.h"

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
#include "zanth_messenger/stores/create_poll_state_local.h"
#include "zanth_messenger/stores/room_invite_links_state.h"
#include "zanth_messenger/stores/room_state.h"

#include <QTest>
#include <QPlainTextEdit>
#include <QVariantAnimation>

using namespace messenger_stand;
using namespace testsupport;

namespace {

const QString kGenerateLinkPath = QStringLiteral("/generate_link");

} // namespace

class RoomFormPagesStand : public RoomAdminStand {
protected:
    void SetUp() override {
        RoomAdminStand::SetUp();
        // An animation started after all others stopped would jump to its end: one idle one runs.
        idle.setDuration(1'000'000'000);
        idle.setStartValue(0.0);
        idle.setEndValue(1.0);
        idle.start();
        window.resize(420, 800);
        host = new ZanthOverlayHost(kit, &window);
        modals = std::make_unique<ZanthModals>(kit, *host);
        window.show();
    }
    void TearDown() override {
        page.reset();
        modals.reset();
        RoomAdminStand::TearDown();
    }
    void run() {
        animations.advanceBy(std::chrono::milliseconds(400));
        settle();
    }
    bool showing(const QString& text) { return !textsShowing(&window, text).isEmpty(); }
    std::vector<testsupport::RecordedRequest> linkRequests() {
        std::vector<testsupport::RecordedRequest> out;
        for (auto& request : stand.requests("/_matrix/client/"))
            if (request.path.endsWith(kGenerateLinkPath))
                out.push_back(std::move(request));
        return out;
    }
    template <typename Page> Page& place(Page* made) {
        page.reset(made);
        made->setParent(&window);
        made->resize(420, 800);
        made->show();
        run();
        return *made;
    }
    // A group of the user's own: 100, so that links and polls are allowed.
    RoomPtr ownGroup(const QString& name) {
        const QString id = makeRoom(kLogin, QByteArray(R"("name": ")") + name.toUtf8() + R"(", "preset": "private_chat")");
        if (!root)
            connectRoot();
        else
            syncRoot();
        EXPECT_TRUE(spinUntil([&] { return root->getRoomById(id) && root->getRoomById(id)->canGenerateLink(); }));
        return root->getRoomById(id);
    }
    CreatePollPage& openPollForm(const RoomPtr& room) {
        CreatePollPageContext context;
        context.kit = &kit;
        context.modals = modals.get();
        context.root = root.get();
        context.close = [this] { ++closed; };
        return place(new CreatePollPage(context, room, std::nullopt, false));
    }

    ManualAnimationDriver animations;
    QVariantAnimation idle;
    KitContext kit;
    QWidget window;
    ZanthOverlayHost* host = nullptr;
    std::unique_ptr<ZanthModals> modals;
    std::unique_ptr<QWidget> page;
    int closed = 0;
};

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
    stand.clearRequests();
    runSync(links.generate());
    auto sent = linkRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(ordered(bodyOf(sent[0])), orderedJson(R"({"is_expirable": false})"));
    ASSERT_EQ(shownLinks.size(), 1);

    // The option on: nothing can be generated until a day is picked; days before today cannot be.
    ASSERT_TRUE(links.expiryToggle());
    tap(links.expiryToggle()->knob());
    ASSERT_TRUE(spinUntil([&] { return links.datePicker() != nullptr; }));
    EXPECT_TRUE(links.store().isExpiredDateEditing());
    EXPECT_FALSE(links.isGenerateEnabled());
    EXPECT_EQ(RoomInviteLinksPage::earliestDay(), QDateTime(QDate::currentDate(), QTime(0, 0)));
    const QDate today = QDate::currentDate();
    links.store().setExpiredDate(today);
    ASSERT_TRUE(spinUntil([&] { return links.isGenerateEnabled(); }));
    EXPECT_FALSE(links.datePicker()->shownText().isEmpty());
    stand.clearRequests();
    runSync(links.generate());
    sent = linkRequests();
    ASSERT_EQ(sent.size(), 1u);
    const boost::json::object body = bodyOf(sent[0]);
    EXPECT_TRUE(body.at("is_expirable").as_bool());
    EXPECT_EQ(body.at("expire_ts_millis").to_number<qint64>(),
              QDateTime(today, QTime(23, 59, 59)).toMSecsSinceEpoch())
        << "today's link lasts to the day's last second";
    ASSERT_EQ(shownLinks.size(), 2);
    EXPECT_NE(shownLinks[1], shownLinks[0]) << "the sheet shows the newest link";
    EXPECT_EQ(links.store().generatedLink(), shownLinks[1]);

    // Clearing the day disables it again; the option off enables it and forgets the day.
    links.store().setExpiredDate(std::nullopt);
    ASSERT_TRUE(spinUntil([&] { return !links.isGenerateEnabled(); }));
    tap(links.expiryToggle()->knob());
    ASSERT_TRUE(spinUntil([&] { return links.isGenerateEnabled() && !links.datePicker(); }));
    EXPECT_FALSE(links.store().expiredDate().has_value());
}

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
    const QString longest(CreatePollStateLocal::kMaxLength, QLatin1Char('x'));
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind)
            store.setPollType(store.pollKinds().first());
        else
            store.bindableCheckedPollKind().setValue(std::nullopt);
        store.articleState()->setControllerText(c.question);
        while (store.options().size() > 1)
            store.removeAt(int(store.options().size()) - 1);
        while (store.options().size() < c.options.size())
            store.addEmptyOption();
        for (int i = 0; i < c.options.size(); ++i)
            store.options()[i]->setControllerText(c.options[i]);
        run();
        EXPECT_EQ(store.isValid(), c.valid);
        EXPECT_EQ(form.isSubmitEnabled(), c.valid);
        for (const ZanthTextFieldStateLocal* option : store.options())
            EXPECT_LE(option->text().size(), CreatePollStateLocal::kMaxLength);
    }

    // The question field takes no 341st character.
    QPlainTextEdit* editor = qobject_cast<QPlainTextEdit*>(form.questionField()->editor());
    ASSERT_TRUE(editor);
    store.articleState()->setControllerText(QString());
    editor->setFocus();
    QTest::keyClicks(editor, QString(CreatePollStateLocal::kMaxLength + 1, QLatin1Char('q')));
    EXPECT_EQ(store.articleState()->text().size(), CreatePollStateLocal::kMaxLength);
}

TEST_F(RoomFormPagesStand, PollAnswersGainHandlesFromTwoStopAtTwentyAndAreAddedOnlyWhenAllAreFilled) {
    const RoomPtr group = ownGroup(QStringLiteral("Опросная"));
    ASSERT_TRUE(group);
    CreatePollPage& form = openPollForm(group);
    CreatePollStateLocal& store = form.store();
    ASSERT_TRUE(spinUntil([&] { return form.optionFields().size() == 1; }));
    EXPECT_FALSE(form.optionHasHandle(0)) << "one answer is neither moved";
    EXPECT_FALSE(form.optionIsRemovable(0)) << "nor swiped away";
    EXPECT_EQ(form.limitText(), "Можно добавить 19 вариантов");
    ASSERT_TRUE(form.showsAddButton());
    EXPECT_FALSE(form.isAddButtonActive()) << "a blank answer keeps the button grey";

    for (int i = 0; i < CreatePollStateLocal::kMaxOptions; ++i) {
        store.options().last()->setControllerText(QStringLiteral("Ответ %1").arg(i + 1));
        run();
        if (i + 1 == CreatePollStateLocal::kMaxOptions)
            break;
        ASSERT_TRUE(form.isAddButtonActive()) << i;
        form.tapAddButton();
        run();
    }
    ASSERT_EQ(form.optionFields().size(), CreatePollStateLocal::kMaxOptions);
    EXPECT_EQ(form.limitText(), "Добавлено максимальное количество ответов");
    EXPECT_FALSE(form.showsAddButton());
    EXPECT_TRUE(form.optionHasHandle(0));
    EXPECT_TRUE(form.optionIsRemovable(19));
    EXPECT_EQ(form.optionFields()[19]->field()->label(), "Вариант 20");

    store.removeAt(19);
    store.removeAt(18);
    run();
    EXPECT_EQ(form.limitText(), "Можно добавить 2 варианта");
}

TEST_F(RoomFormPagesStand, AnUntouchedPollFormClosesAtOnceAndAChosenKindAsksFirst) {
    const RoomPtr group = ownGroup(QStringLiteral("Опросная"));
    ASSERT_TRUE(group);
    {
        CreatePollPage& form = openPollForm(group);
        runSync(form.requestClose());
        EXPECT_EQ(closed, 1);
        EXPECT_FALSE(showing(QStringLiteral("Отменить создание опроса?")));
    }
    closed = 0;
    CreatePollPage& form = openPollForm(group);
    form.store().setPollType(form.store().pollKinds().last());
    run();
    EXPECT_EQ(form.kindDescription(), "Голосующие увидят результаты после завершения голосования");
    auto asking = form.requestClose();
    run();
    ASSERT_TRUE(showing(QStringLiteral("Отменить создание опроса?")));
    tapText(&window, QStringLiteral("Нет, продолжить"));
    run();
    ASSERT_TRUE(spinUntil([&] { return asking.isReady(); }));
    EXPECT_EQ(closed, 0) << "continuing keeps the form";
    auto again = form.requestClose();
    run();
    ASSERT_TRUE(showing(QStringLiteral("Отменить создание опроса?")));
    tapText(&window, QStringLiteral("Да, отменить"));
    run();
    ASSERT_TRUE(spinUntil([&] { return again.isReady(); }));
    EXPECT_EQ(closed, 1);
}

TEST_F(RoomFormPagesStand, ASentPollIsAnnouncedAndClosesTheForm) {
    const RoomPtr group = ownGroup(QStringLiteral("Опросная"));
    ASSERT_TRUE(group);
    CreatePollPage& form = openPollForm(group);
    CreatePollStateLocal& store = form.store();
    store.setPollType(store.pollKinds().first());
    store.articleState()->setControllerText(QStringLiteral("Где обедаем?"));
    store.options().first()->setControllerText(QStringLiteral("Столовая"));
    store.addEmptyOption();
    store.options().last()->setControllerText(QStringLiteral("Кафе"));
    run();
    ASSERT_TRUE(form.isSubmitEnabled());
    stand.clearRequests();
    runSync(form.submit());
    bool sent = false;
    for (const auto& request : stand.requests("/_matrix/client/"))
        if (request.path.contains(QStringLiteral("/send/m.poll.start/")))
            sent = true;
    EXPECT_TRUE(sent);
    EXPECT_EQ(closed, 1);
    ASSERT_NE(modals->currentSnackBar(), nullptr);
    EXPECT_TRUE(showing(QStringLiteral("Опрос успешно создан")));
}
