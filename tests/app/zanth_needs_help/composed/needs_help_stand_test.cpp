// Good deeds and volunteering over the stand: the searches sent, the split into current and
// accomplished requests, failures that keep what was shown, and the volunteering section with the
// events of its own events store.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/services/repositories/cms_events_repository.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_needs_help/repository/needs_help_repository.h"
#include "zanth_needs_help/stores/needs_help_state.h"
#include "zanth_needs_help/stores/volunteering_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <memory>

namespace zanth::needs_help {
namespace {

using testing_support::runSync;

// Runs the request and volunteering stores without pages, against repositories that talk to the
// signed-in stand. runSync() carries a store's task to its end, after which the lists, the error
// text and the loading flag are compared, and searchBodies() shows what was really sent. Scripted
// replies or faults replace the stand's data for a load and must be queued before it.
// VolunteeringStand extends the first fixture, so it shares the same search path and request log.
// Work that outlives its starting call is waited for with a ten second limit.
constexpr const char* kSearch = "/lumo-cms/api/v1/content/search";

// Keeps the order of the items, so comparing with an expected list checks the sorting as well as
// the membership.
QList<std::int64_t> idsOf(const QList<CmsNeedsHelpInfo>& items) {
    QList<std::int64_t> ids;
    for (const auto& item : items)
        ids << item.id;
    return ids;
}

class NeedsHelpStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        if (HasFatalFailure())
            return;
        repository = std::make_unique<NeedsHelpRepository>(api(), userErrors(),
                                                           ServiceRegistry::instance().get<UserActionsRepository>());
        // The store receives a getter and not the repository itself. The getter reads this
        // fixture's pointer, so TearDown() drops the store first and the repository after it.
        state = std::make_unique<NeedsHelpState>([this] { return repository.get(); });
    }
    void TearDown() override {
        state.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    // Parses the bodies logged for the search path, so requests to other paths do not count. The
    // list grows with each load until clearRequests(), and its size is therefore the number of
    // searches since then.
    std::vector<boost::json::value> searchBodies() {
        std::vector<boost::json::value> bodies;
        for (const auto& request : stand.requests(QString::fromUtf8(kSearch)))
            bodies.push_back(boost::json::parse(request.body.toStdString()));
        return bodies;
    }
    void script(const char* json) {
        testsupport::StandScript s;
        s.method = "POST";
        s.path = kSearch;
        s.json = json;
        stand.script(s);
    }

    std::unique_ptr<NeedsHelpRepository> repository;
    std::unique_ptr<NeedsHelpState> state;
};

TEST_F(NeedsHelpStand, TheRequestsSplitByTheirArchiveDay) {
    runSync(state->initialize());
    const auto bodies = searchBodies();
    ASSERT_EQ(bodies.size(), 1u);
    // Parsed values are compared, so key order and spacing in the sent text do not matter.
    EXPECT_EQ(bodies[0], boost::json::parse(R"({"contentInfo":{"type":"needHelp"},"pageInfo":{"page":0,"size":100,"sort":[{"direction":"DESC","field":"publishDate"}]}})"));
    EXPECT_TRUE(state->error().isEmpty());
    EXPECT_EQ(state->totalCount(), 8);
    // Archived later, today or never: current; yesterday or before: accomplished. Newest first.
    EXPECT_EQ(idsOf(state->actualItems()), (QList<std::int64_t>{9502, 9501, 9503, 9500}));
    EXPECT_EQ(idsOf(state->achievedItems()), (QList<std::int64_t>{9504, 9505, 9506, 9507}));
    const auto items = state->items();
    // Looked up by id because the order of the combined list is not what is being checked here.
    const auto noCard = std::find_if(items.begin(), items.end(), [](const auto& i) { return i.id == 9503; });
    ASSERT_NE(noCard, items.end());
    ASSERT_TRUE(noCard->additionalAttributes);
    // The condition fails if either field is set, so both must be unset, although the attributes
    // object itself exists.
    EXPECT_FALSE(noCard->additionalAttributes->recipient || noCard->additionalAttributes->bankCardNumber);
    EXPECT_TRUE(state->toString().startsWith(QStringLiteral("items: [formatedCreatedDate: ")));

    // The refresh empties both lists at once, before its reply.
    bool emptiedFirst = false;
    QObject watcher;
    // The lists are sampled at the moment loading turns on, which is before a reply can fill them
    // again. The flag starts as false, so a signal that never came would fail the check too.
    QObject::connect(state.get(), &NetworkState::isLoadingChanged, &watcher, [&] {
        if (state->isLoading())
            emptiedFirst = state->items().isEmpty() && state->actualItems().isEmpty();
    });
    runSync(state->refresh());
    EXPECT_TRUE(emptiedFirst);
    EXPECT_EQ(state->items().size(), 8);

    // Disposing empties the store and leaves it idle, but the object still exists and can be read.
    state->dispose();
    EXPECT_TRUE(state->items().isEmpty());
    EXPECT_FALSE(state->isLoading());
}

TEST_F(NeedsHelpStand, AFailedLoadKeepsTheLastRequestsAndALostConnectionRetries) {
    runSync(state->initialize());
    ASSERT_EQ(state->items().size(), 8);

    // One item without an id spoils the whole reply. The valid item beside it is not taken over,
    // so the list stays at 8 and does not become 1.
    script(R"({"success": true, "data": [{"id": 1, "title": "верный"}, {"title": "без id"}]})");
    runSync(state->fetchNeedsHelpInfos());
    EXPECT_TRUE(state->error().startsWith(QStringLiteral("Не удалось загрузить данные")))
        << state->error().toStdString();
    EXPECT_EQ(state->items().size(), 8) << "the last good list stays";

    std::vector<std::function<void()>> retries;
    QObject context;
    // A lost connection arrives on the event bus with a callback that repeats the load. The
    // callbacks are collected here and run later by hand.
    auto subscription = EventBus::instance().subscribe<NoInternetConnectionException>(
        &context, [&](const NoInternetConnectionException& e) { retries.push_back(e.callback); });
    testsupport::StandScript dropped;
    dropped.path = kSearch;
    dropped.fault = testsupport::StandFault::Drop;
    dropped.times = 0;
    const std::int64_t id = stand.script(dropped);
    runSync(state->fetchNeedsHelpInfos());
    // The fault has to be removed before the retry, or the repeated search could be dropped as
    // well.
    stand.removeScript(id);
    ASSERT_EQ(retries.size(), 1u);
    EXPECT_TRUE(state->error().isEmpty()) << "a lost connection shows no error";
    EXPECT_EQ(state->items().size(), 8);

    // Clears the log before the callback runs, so the final count covers the retry alone.
    stand.clearRequests();
    retries.front()();
    QElapsedTimer waited;
    waited.start();
    // The callback returns before its load is over. An idle flag alone could also mean that the
    // load has not begun, so the loop waits for a logged search as well.
    while (state->isLoading() || searchBodies().empty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_LT(waited.elapsed(), 10000) << "the retry never ran";
    }
    EXPECT_EQ(searchBodies().size(), 1u);
}

TEST_F(NeedsHelpStand, TenThousandRequestsWithOversizedTextsStillLoad) {
    boost::json::array data;
    const std::string longRecipient(10 * 1024, 'x');
    // Ids run from 1 to 10000. The oversized recipient goes to every thousandth item, i = 0, 1000
    // and so on up to 9000, which makes ten texts of 10 KiB among short ones.
    for (int i = 0; i < 10000; ++i)
        data.push_back(boost::json::object{
            {"id", i + 1},
            {"title", "Просьба"},
            {"additionalAttributes", boost::json::object{{"recipient", i % 1000 == 0 ? longRecipient : "Коллега"},
                                                         {"bankCardNumber", "четыре"}}}});
    // The text stays in a named string because script() takes a plain pointer, and a temporary
    // would be gone after its own statement.
    const std::string reply =
        boost::json::serialize(boost::json::object{{"success", true}, {"total", 10000}, {"data", std::move(data)}});
    script(reply.c_str());
    runSync(state->fetchNeedsHelpInfos());
    EXPECT_TRUE(state->error().isEmpty());
    // The search asks for 100 items a page, yet the store keeps all that the reply brings. None
    // has an archive day, so all 10000 are current.
    EXPECT_EQ(state->items().size(), 10000);
    EXPECT_EQ(state->actualItems().size(), 10000);
}

class VolunteeringStand : public NeedsHelpStand {
protected:
    void SetUp() override {
        NeedsHelpStand::SetUp();
        if (HasFatalFailure())
            return;
        // Built after the base has signed in and released before it closes, for the same reason as
        // the request repository.
        events = std::make_unique<CmsEventsRepository>(api(), userErrors(),
                                                       ServiceRegistry::instance().get<UserActionsRepository>());
        // The events repository is lent through a getter, while the section repository is made on
        // demand and given to the store that asked for it.
        volunteering = std::make_unique<VolunteeringState>([this] { return events.get(); }, [this] {
            return std::make_unique<NewCmsSectionRepository>(api(), userErrors(),
                                                             ServiceRegistry::instance().get<UserActionsRepository>());
        });
    }
    void TearDown() override {
        volunteering.reset();
        events.reset();
        NeedsHelpStand::TearDown();
    }
    // Both loads of the section store have ended.
    void settle(CmsSectionState& section) {
        QElapsedTimer waited;
        waited.start();
        // Both loading flags are also down before the loads start, so two logged searches are
        // required too. The log is counted from its last clearing, which suits a test that has
        // made no other search.
        while (section.isLoading() || section.isActivitiesLoading() || searchBodies().size() < 2) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            ASSERT_LT(waited.elapsed(), 10000) << "the section never loaded";
        }
    }

    std::unique_ptr<CmsEventsRepository> events;
    std::unique_ptr<VolunteeringState> volunteering;
};

TEST_F(VolunteeringStand, TheSectionItemAndItsEventsComeFromTwoSearches) {
    // No section store exists until initialize(), so the text shows null and dispose() has to cope
    // with having none.
    EXPECT_EQ(volunteering->toString(), QStringLiteral("volunteeringState: null"));
    volunteering->dispose(); // nothing to dispose yet
    runSync(volunteering->initialize());
    CmsSectionState* section = volunteering->volunteeringState();
    ASSERT_TRUE(section);
    // initialize() hands back a section store whose own two loads may still be running, so they
    // are waited for separately.
    settle(*section);
    bool sawSection = false, sawEvents = false;
    // The two searches may be logged in either order, so each body is told apart by its type. Both
    // flags must end up true, or two searches of one kind would pass.
    for (const auto& body : searchBodies()) {
        const auto& info = body.at("contentInfo").as_object();
        if (info.at("type") == "volunteering") {
            sawSection = true;
            // The section is a single item, so one is asked for, while the events search asks for
            // up to 50 of the same section.
            EXPECT_EQ(body.at("pageInfo").at("size"), 1);
        } else {
            sawEvents = true;
            EXPECT_EQ(info.at("type"), "events");
            EXPECT_EQ(info.at("section"), "Волонтёрство");
            EXPECT_EQ(body.at("pageInfo").at("size"), 50);
        }
    }
    EXPECT_TRUE(sawSection && sawEvents);
    ASSERT_TRUE(section->sectionContent());
    EXPECT_EQ(section->sectionContent()->messengerChannelId, QStringLiteral("!volunteering:lumo.test"));
    // The text is optional, so it is tested for presence before its contents are searched.
    EXPECT_TRUE(section->content() && section->content()->contains(QStringLiteral("волонтёр")));
    EXPECT_FALSE(section->isDraftContent());
    EXPECT_FALSE(section->activities().isEmpty());
    for (const auto& event : section->activities())
        EXPECT_EQ(event.section, QStringLiteral("Волонтёрство"));
    EXPECT_TRUE(volunteering->toString().startsWith(QStringLiteral("volunteeringState: sectionContent: {")));

    volunteering->dispose();
    // The pointer is still read after dispose(): the section store has been emptied and not
    // deleted.
    EXPECT_FALSE(section->sectionContent());
    EXPECT_TRUE(section->activities().isEmpty());
}

TEST_F(VolunteeringStand, AnEmptySectionIsNoErrorAndADraftIsMarked) {
    script(R"({"success": true, "data": []})");
    runSync(volunteering->initialize());
    CmsSectionState* section = volunteering->volunteeringState();
    ASSERT_TRUE(section);
    settle(*section);
    EXPECT_FALSE(section->sectionContent());
    // With no item the text is unset, which differs from the empty text that an item without
    // attributes gives further down.
    EXPECT_FALSE(section->content());
    EXPECT_FALSE(section->isDraftContent());

    script(R"({"success": true, "data": [{"id": 5, "status": "DRAFT", "type": "volunteering"}]})");
    // The section store is loaded directly, so the events are not fetched again.
    runSync(section->loadContent());
    ASSERT_TRUE(section->sectionContent());
    // An unset text would not compare equal to an empty string, so this also proves that a value
    // is present.
    EXPECT_EQ(section->content(), QString()) << "an item without attributes has an empty text";
    EXPECT_TRUE(section->isDraftContent());

    script(R"({"success": false, "errors": [{"code": "X", "message": "Сервис недоступен"}]})");
    runSync(section->loadContent());
    EXPECT_FALSE(section->error().isEmpty());
    // The item from the draft reply is still held beside the error text, so a failure replaces
    // nothing.
    EXPECT_TRUE(section->sectionContent()) << "a failure keeps the item shown";
}

} // namespace
} // namespace zanth::needs_help
