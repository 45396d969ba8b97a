// The assistants list over the stand, and the employee card in its assistant mode: what each shows,
// where their controls lead, when the list's error is shown, and a removal from the card.
#include "app/zanth_common/stores/assistants_fixture.h"
#include "app/zanth_common/stores/people_stand.h"
#include "support/ui/surface_taps.h"
#include "zanth_common/services/repositories/legacy_users_repository.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_empty_result.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_common/utils/completer.h"
#include "zanth_profile/assistants/pages/assistants_page.h"
#include "zanth_profile/stores/user_state.h"
#include "zanth_profile/user_details/pages/user_details_page.h"

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

using namespace zanth;
using namespace zanth::profile;
using namespace testing_support;

namespace {

// One constant serves both the scripted replies and the lookups of recorded requests, so the two
// can't drift apart.
constexpr const char* kListPath = "/lumo-user-auth/api/v1/employee/search";
constexpr const char* kRemovePath = "/lumo-user-auth/api/v1/role/list";

// Owns the stores and the two pages over them. The pages get raw pointers to the stores, so a
// store has to outlive its page.
class AssistantsPageStand : public SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        // A fatal assertion in the base only returns from the base's own method, so it has to be
        // checked here before its services are touched.
        if (HasFatalFailure())
            return;
        auto& registry = ServiceRegistry::instance();
        // The repository comes first because the assistants store is built over a reference to it.
        repository = std::make_unique<AssistantsRepository>(api(), userErrors());
        assistants = makeAssistantsState(*settings, *repository);
        UserState::Collaborators u;
        u.settings = settings.get();
        u.users = &registry.get<UsersRepository>();
        u.legacyUsers = &registry.get<LegacyUsersRepository>();
        user = std::make_unique<UserState>(std::move(u));
        // The user store finishes its initialization here, so a card opened later starts with a
        // ready store.
        runSync(user->initialize());
    }
    // Takes things down against the direction of use: pages, then stores, then the repository, and
    // last what the base fixture set up.
    void TearDown() override {
        page.reset();
        card.reset();
        user.reset();
        assistants.reset();
        repository.reset();
        SignedInStand::TearDown();
    }

    // Builds the page with callbacks that only record, so a test reads where a control led from
    // counters and lists instead of from real navigation.
    AssistantsPage* openList() {
        AssistantsPagesContext c;
        c.kit = &ServiceRegistry::instance().get<KitContext>();
        c.assistants = assistants.get();
        c.openPicker = [this] { ++pickersOpened; };
        c.openAssistant = [this](QString upn) { cardsOpened << upn; };
        // The text and the request id are appended together, so equal indexes in the two lists
        // belong to one error.
        c.showError = [this](QString error, QString requestId) -> QCoro::Task<void> {
            errors << error;
            errorRequests << requestId;
            co_return;
        };
        // The load is started without waiting and before the page exists, so the page is built
        // while the store may still be loading.
        spawn(assistants.get(), assistants->loadAssistants(), "test: load");
        page = std::make_unique<AssistantsPage>(std::move(c));
        page->resize(420, 800);
        page->show();
        return page.get();
    }
    // Waits for the store and for the page as well, because the page may still show its
    // placeholders when the store is done.
    bool listLoaded() {
        return waitUntil([this] { return !assistants->isLoading() && page->shows() != AssistantsPage::Shows::loading; });
    }

    // Builds the employee card for one upn. The flag chooses the assistant mode, in which the card
    // offers the removal.
    UserDetailsPage* openCard(const QString& upn, bool isAssistant) {
        UserDetailsPagesContext c;
        c.kit = &ServiceRegistry::instance().get<KitContext>();
        c.user = user.get();
        c.navigation.upn = upn;
        c.navigation.isAssistant = isAssistant;
        c.matrixServerId = QStringLiteral("lumo.test");
        // The chat request is recorded at once, but its answer is held until the test completes
        // chatAnswered. That gives time to look at the button in between.
        c.createDirectChat = [this](QString userId) -> QCoro::Task<DirectChatOutcome> {
            chatsAsked << userId;
            auto answered = chatAnswered.wait();
            co_await answered;
            co_return DirectChatOutcome{QStringLiteral("!direct:lumo.test"), {}, {}};
        };
        c.openRoom = [this](QString roomId) { roomsOpened << roomId; };
        c.close = [this] { ++cardCloses; };
        // The removal is started on the assistants store and this coroutine ends at once, so the
        // card can close without waiting for the service's reply.
        c.state.deleteAssistant = [this](QString upn) -> QCoro::Task<void> {
            spawn(assistants.get(), assistants->deleteAssistant(upn), "test: remove");
            co_return;
        };
        // Answers in place of a dialog with removeAnswer, which a test has to set before it taps
        // the button.
        c.confirmDeleteAssistant = [this](ZanthUser shown) -> QCoro::Task<bool> {
            confirmedNames << shown.fullName();
            co_return removeAnswer;
        };
        card = std::make_unique<UserDetailsPage>(std::move(c));
        card->resize(420, 900);
        card->show();
        return card.get();
    }
    // The content widget is asked for in addition to the store's flag, because tests search it for
    // buttons right afterwards.
    bool cardShown() {
        return waitUntil([this] {
            return !user->isLoading() && card->findChild<QWidget*>(QStringLiteral("UserDetailsContent"));
        });
    }

    std::unique_ptr<AssistantsRepository> repository;
    std::unique_ptr<AssistantsState> assistants;
    std::unique_ptr<UserState> user;
    std::unique_ptr<AssistantsPage> page;
    std::unique_ptr<UserDetailsPage> card;
    Completer chatAnswered;
    int pickersOpened = 0;
    int cardCloses = 0;
    bool removeAnswer = true;
    QStringList cardsOpened, errors, errorRequests, chatsAsked, roomsOpened, confirmedNames;
};

TEST_F(AssistantsPageStand, TheListShowsPlaceholdersThenOneRowPerAssistantLeadingToTheirCard) {
    testsupport::StandScript slow;
    slow.method = "POST";
    slow.path = kListPath;
    // The reply is held back for 400 ms so that the placeholders are still there when the test
    // checks for them.
    slow.delayMs = 400;
    slow.json = R"({"success": true, "errors": [], "page": 0, "total": 2, "limit": 2, "data": [
        {"userPrincipalName": "emp02@go.lumo.test", "lastName": "Иванова", "firstName": "Мария"},
        {"userPrincipalName": "user03@go.lumo.test", "lastName": "Котова", "firstName": "Вера"}]})";
    stand.script(slow);
    openList();
    EXPECT_EQ(page->shows(), AssistantsPage::Shows::loading);
    ASSERT_TRUE(listLoaded());
    ASSERT_EQ(page->shows(), AssistantsPage::Shows::list);
    const QList<QWidget*> rows = page->rows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->accessibleName(), QStringLiteral("Иванова Мария"));
    EXPECT_EQ(rows[1]->accessibleName(), QStringLiteral("Котова Вера"));
    EXPECT_EQ(rows[0]->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    // The second row is tapped, not the first, which shows that a row passes on its own upn.
    testsupport::tap(rows[1]);
    EXPECT_EQ(cardsOpened, QStringList{QStringLiteral("user03@go.lumo.test")});
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AssistantsPageStand, WithoutAssistantsTheEmptyStateInvitesToNameOneAndAFailureShowsNoDialog) {
    // The stand starts with one assistant, so removing that one leaves the list empty before the
    // page is built.
    runSync(assistants->deleteAssistant(QStringLiteral("emp02@go.lumo.test")));
    ASSERT_TRUE(waitUntil([this] { return !assistants->isLoading() && assistants->assistants().isEmpty(); }));
    openList();
    ASSERT_TRUE(listLoaded());
    ASSERT_EQ(page->shows(), AssistantsPage::Shows::empty);
    EXPECT_FALSE(testsupport::textsShowing(page.get(), QStringLiteral("У вас не назначены асссистенты.")).isEmpty());
    auto* button = page->findChild<ZanthActionButton*>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Назначить ассистента"));
    testsupport::tap(button);
    EXPECT_EQ(pickersOpened, 1);

    testsupport::StandScript refused;
    refused.method = "POST";
    refused.path = kListPath;
    refused.status = 500;
    stand.script(refused);
    // With the page already empty, a failed load keeps its text in the store, and the page neither
    // changes nor calls showError.
    runSync(assistants->loadAssistants());
    testsupport::settle();
    EXPECT_FALSE(assistants->error().isEmpty());
    EXPECT_EQ(page->shows(), AssistantsPage::Shows::empty);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(AssistantsPageStand, AFailureOverTheListIsShownOnceWithItsRequestAndThenCleared) {
    openList();
    ASSERT_TRUE(listLoaded());
    ASSERT_EQ(page->shows(), AssistantsPage::Shows::list);
    settings->setFullSentryCoverage(true);
    testsupport::StandScript refused;
    refused.method = "DELETE";
    refused.path = kRemovePath;
    refused.status = 500;
    stand.script(refused);
    // The refused removal happens while the list is showing rows, which is when the page hands the
    // error to showError.
    runSync(assistants->deleteAssistant(QStringLiteral("emp02@go.lumo.test")));
    ASSERT_TRUE(waitUntil([this] { return !errors.isEmpty(); }));
    // Gives a second report time to arrive before the count is checked.
    testsupport::settle();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().startsWith(QStringLiteral("Не удалось удалить ассистента")));
    // The id handed to the dialog must be the one sent in the header of the refused request, so
    // that the error can be traced to it.
    EXPECT_EQ(errorRequests.front(), stand.requests(kRemovePath).back().header(u"x-request-id"));
    // Once shown, the error is cleared in the store, and the refused assistant keeps the row.
    EXPECT_TRUE(assistants->error().isEmpty());
    EXPECT_EQ(page->rows().size(), 1);
}

TEST_F(AssistantsPageStand, AnAssistantsCardOffersToWriteAndToRemoveAndRemovingClosesIt) {
    runSync(assistants->loadAssistants());
    openCard(QStringLiteral("emp02@go.lumo.test"), true);
    ASSERT_TRUE(cardShown());
    // The assistant's card has the write button, but neither the favourite nor the share button of
    // its contacts row.
    EXPECT_TRUE(card->findChild<InkSurface*>(QStringLiteral("@idContactSend")));
    EXPECT_FALSE(card->findChild<InkSurface*>(QStringLiteral("@idContactFavoritefalse")));
    EXPECT_FALSE(card->findChild<InkSurface*>(QStringLiteral("@idContactShare")));
    auto* remove = card->findChild<ZanthActionButton*>(QStringLiteral("@idContactDelete"));
    ASSERT_TRUE(remove);
    EXPECT_EQ(remove->accessibleName(), QStringLiteral("Удалить"));

    // A refused confirmation must end there: the name was asked about once, the card stays open,
    // and no request goes out.
    removeAnswer = false;
    testsupport::tap(remove);
    testsupport::settle();
    EXPECT_EQ(confirmedNames.size(), 1);
    EXPECT_EQ(cardCloses, 0);
    EXPECT_TRUE(stand.requests(kRemovePath).empty());

    removeAnswer = true;
    // Drops the list request of the first load. Otherwise the wait for the reload further down
    // would be satisfied by that old one.
    stand.clearRequests();
    testsupport::tap(remove);
    ASSERT_TRUE(waitUntil([this] { return cardCloses == 1; }));
    // The confirmation gets the name as the card loaded it, patronymic included.
    EXPECT_EQ(confirmedNames.back(), QStringLiteral("Иванова Мария Олеговна"));
    // A removal is followed by a new load of the list, and the store is empty only after that load
    // has ended.
    ASSERT_TRUE(waitUntil([this] { return !stand.requests(kListPath).empty() && !assistants->isLoading(); }));
    const auto removed = stand.requests(kRemovePath);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_FALSE(bodyOf(removed.front()).contains("serviceName"));
    EXPECT_TRUE(assistants->assistants().isEmpty());
}

TEST_F(AssistantsPageStand, AnotherEmployeesCardHasNoRemovalAndWritingStaysInertUntilTheChatAnswers) {
    openCard(QStringLiteral("emp01@go.lumo.test"), false);
    ASSERT_TRUE(cardShown());
    EXPECT_FALSE(card->findChild<ZanthActionButton*>(QStringLiteral("@idContactDelete")));
    InkSurface* write = card->findChild<InkSurface*>(QStringLiteral("@idContactSend"));
    ASSERT_TRUE(write);
    testsupport::tap(write);
    // The second tap falls while the first is unanswered and must start no second chat, so one
    // request is recorded for two taps.
    testsupport::tap(write);
    testsupport::settle();
    EXPECT_EQ(chatsAsked.size(), 1);
    EXPECT_FALSE(write->isEnabled());
    EXPECT_TRUE(roomsOpened.isEmpty());
    // Releases the held answer. Only then is the room opened.
    chatAnswered.complete();
    ASSERT_TRUE(waitUntil([this] { return !roomsOpened.isEmpty(); }));
    // The button is looked up anew, so the check holds even if the card has replaced the widget
    // meanwhile.
    EXPECT_TRUE(card->findChild<InkSurface*>(QStringLiteral("@idContactSend"))->isEnabled());
}

} // namespace
