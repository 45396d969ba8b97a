/*
 * Drives the instruction lists, their repository and the first-steps counter against the stand,
 * which answers with a scripted reply where a test has set one and from its own content otherwise.
 * The tests work on the state objects without widgets and check two sides: what the state holds
 * afterwards and which requests the stand received. The fixture builds the repository first and
 * the list state on top of it. A reply has to be scripted before the load that is meant to take
 * it. The step counter is created by the tests that need it, with an integer in place of the
 * stored preference.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/services/repositories/dynamic_configs_repository.h"
#include "zanth_common/services/repositories/user_actions_repository.h"
#include "zanth_information/repository/cms_instructions_repository.h"
#include "zanth_information/stores/employee_state.h"
#include "zanth_information/stores/instructions_state.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <boost/json.hpp>

#include <memory>

namespace zanth::information {
namespace {

using testing_support::runSync;
namespace bj = boost::json;

const QString kSearch = QStringLiteral("/lumo-cms/api/v1/content/search");
const QString kSave = QStringLiteral("/lumo-user-params/api/v1/save");

// A page of `count` instructions numbered from `first`, the service's total given.
std::string page(int first, int count, int total) {
    // Ids and titles run on from `first`, so page(11, 10, 25) carries 11 to 20. `total` is written
    // as given and not checked against `count`, which lets a test send a total of -5 with an empty
    // page.
    bj::array data;
    for (int i = 0; i < count; ++i)
        data.push_back(bj::object{{"id", first + i}, {"title", "Инструкция " + std::to_string(first + i)},
                                  {"type", "simpleInstruction"}, {"status", "PUBLISH"}});
    return bj::serialize(bj::object{{"success", true}, {"total", total}, {"data", std::move(data)}});
}

class InformationStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        auto& registry = ServiceRegistry::instance();
        repository = std::make_unique<CmsInstructionsRepository>(api(), userErrors(),
                                                                 registry.get<UserActionsRepository>());
        // The state gets a callable rather than the repository itself, so the pointer is looked up
        // when it is called. The callable reads the fixture's member, which is why the repository
        // has to be there before this step.
        instructions = std::make_unique<InstructionsState>([this] { return repository.get(); });
        runSync(instructions->initialize());
    }
    // Tears down in the reverse order of use: the states go before the repository they reach
    // through the callable, and the base fixture goes last because the repository was built from
    // its api and error objects.
    void TearDown() override {
        employee.reset();
        instructions.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    void scriptSearch(const std::string& json, int delayMs = 0) {
        stand.script({.method = "POST", .path = kSearch.toStdString().c_str(), .status = 200, .json = json.c_str(),
                      .delayMs = delayMs});
    }
    // Replaces any earlier counter with one that starts from `stored`. The parameter hides the
    // member of the same name, hence `this->`; the two callbacks read and write the member, so a
    // test can look at what was saved locally or change it behind the counter's back.
    void makeEmployee(int stored) {
        this->stored = stored;
        EmployeeState::Collaborators c;
        c.readStored = [this] { return this->stored; };
        c.writeStored = [this](int count) { this->stored = count; };
        employee = std::make_unique<EmployeeState>(ServiceRegistry::instance().get<UserSettingsRepository>(), c);
        employee->initialize();
    }
    // Reads the step count out of the save requests, in the order in which the stand lists them.
    // The counts stay strings because the body carries them as strings, so a saved 2 compares as
    // "2".
    QStringList savedCounts() {
        QStringList counts;
        for (const auto& r : stand.requests(kSave)) {
            const bj::value body = bj::parse(std::string_view(r.body.constData(), size_t(r.body.size())));
            counts << QString::fromStdString(std::string(body.at("params").at("EMPLOYEE_STEPS").as_string()));
        }
        return counts;
    }
    // Runs the event loop until the condition holds or ten seconds have passed. A timeout is not
    // reported here; the caller's next expectations have to show it.
    void waitUntil(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QStringList titles(const QList<CmsInstruction>& list) {
        QStringList out;
        for (const auto& i : list)
            out << i.title;
        return out;
    }

    std::unique_ptr<CmsInstructionsRepository> repository;
    std::unique_ptr<InstructionsState> instructions;
    std::unique_ptr<EmployeeState> employee;
    int stored = 0;
};

TEST_F(InformationStand, TheListStartsWithTheFirstStepsAndPagesByWhatItHolds) {
    // Before any load the list already holds one local entry with id -1, and no request has gone
    // out for it. The total is unset, which differs from zero: it still allows loading.
    ASSERT_EQ(instructions->instructions().size(), 1);
    EXPECT_EQ(instructions->instructions()[0].id, -1);
    EXPECT_EQ(instructions->instructions()[0].title, QStringLiteral("Первые шаги в Компании"));
    EXPECT_FALSE(instructions->total().has_value());
    EXPECT_TRUE(instructions->canLoadMore());
    EXPECT_TRUE(stand.requests(kSearch).empty());

    scriptSearch(page(1, 10, 25));
    runSync(instructions->loadInstructions());
    // The local entry counts on both sides: 25 reported by the service plus one gives 26, and ten
    // served plus one gives 11 held.
    EXPECT_EQ(instructions->total(), 26);
    EXPECT_EQ(instructions->instructions().size(), 11);
    EXPECT_TRUE(instructions->canLoadMore());
    // The next page follows from what is held, and a load under way makes no second request.
    scriptSearch(page(11, 10, 25), 200);
    // Started but not waited for. The 200 ms delay keeps this load under way while the next line
    // asks again, so two requests in all (this one and the first page's) prove that the second
    // call sent nothing. The list then holds 1 + 10 + 10 = 21.
    auto first = instructions->loadInstructions();
    runSync(instructions->loadInstructions());
    runSync(std::move(first));
    const auto sent = stand.requests(kSearch);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(testsupport::jsonEquals(
        R"({"contentInfo":{"type":"simpleInstruction"},"pageInfo":{"page":1,"size":10,"sort":[
            {"direction":"ASC","field":"status"},{"direction":"DESC","field":"isPinned"},
            {"direction":"DESC","field":"publishDate"}]}})",
        sent[1].body));
    EXPECT_EQ(instructions->instructions().size(), 21);
}

// In the first case the service reports 3 and serves two entries, one with the local entry's
// title. That one is dropped, so the total is 3 + 1 - 1 = 3 and the list holds 2, which leaves
// more to load. A total of 0 or -5 gives 1, the local entry alone, with nothing more to load.
TEST_F(InformationStand, ServedFirstStepsAreDroppedAndTheTotalNeverGoesBelowNone) {
    const struct {
        const char* name;
        std::string reply;
        std::int64_t total;
        int entries;
        bool more;
    } cases[] = {
        {"a served first-steps entry",
         R"({"success": true, "total": 3, "data": [{"id": 1, "title": "Отпуск"}, {"id": 2, "title": "Первые шаги в Компании"}]})",
         3, 2, true},
        {"an empty service", page(1, 0, 0), 1, 1, false},
        {"a negative total", page(1, 0, -5), 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one state object, so it is put back to its start before the reply is
        // scripted. Entries left from the case before would spoil the counts.
        runSync(instructions->initialize());
        instructions->dispose();
        scriptSearch(c.reply);
        runSync(instructions->loadInstructions());
        EXPECT_EQ(instructions->total(), c.total);
        EXPECT_EQ(instructions->instructions().size(), c.entries);
        EXPECT_EQ(instructions->canLoadMore(), c.more);
        EXPECT_EQ(titles(instructions->instructions()).count(QStringLiteral("Первые шаги в Компании")), 1);
    }
}

TEST_F(InformationStand, AnUnreadablePageFailsWithTheCallsTextAndChangesNothing) {
    MainInstructionsState* main = instructions->mainInstructionState();
    ASSERT_TRUE(main);
    // No reply is scripted here, so the stand answers from its own content. The request asks for
    // two published main-page entries, and the local one in front makes three.
    runSync(main->initialize());
    // The stand's own main-page instructions, both published.
    EXPECT_EQ(titles(main->instructions()),
              (QStringList{"Первые шаги в Компании", "Подключение к корпоративной сети из дома",
                           "Оформление зарплатной карты"}));
    const auto sent = stand.requests(kSearch);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(testsupport::jsonEquals(
        R"({"contentInfo":{"type":"simpleInstruction","isMainPage":true,"status":["PUBLISH"]},"pageInfo":{"page":0,
            "size":2,"sort":[{"direction":"DESC","field":"isPinned"},{"direction":"DESC","field":"publishDate"}]}})",
        sent[0].body));

    // An entry without an id makes the whole page fail. The error text is set and the three
    // entries already shown stay.
    scriptSearch(R"({"success": true, "total": 1, "data": [{"title": "без номера"}]})");
    runSync(main->loadInstructions());
    EXPECT_EQ(main->error(), QStringLiteral("Не удалось загрузить инструкции")) << main->error().toStdString();
    EXPECT_EQ(main->instructions().size(), 3);
    // A status of the wrong JSON type fails the page just as a missing id does. The total stays
    // unset and the local entry stays alone, so the list looks as it did before the first load.
    for (const char* bad : {R"({"success": true, "total": 1, "data": [{"id": 5, "status": 42}]})",
                            R"({"success": true, "total": 1, "data": [{"title": "без номера"}]})"}) {
        scriptSearch(bad);
        runSync(instructions->loadInstructions());
        EXPECT_FALSE(instructions->total().has_value()) << bad;
        EXPECT_EQ(instructions->instructions().size(), 1) << bad;
    }
    // Three served where two were asked for all show.
    scriptSearch(page(1, 3, 3));
    // A good load after the failed one clears the error and replaces the two served entries with
    // three: 1 + 3 = 4.
    runSync(main->loadInstructions());
    EXPECT_EQ(main->instructions().size(), 4);
    EXPECT_TRUE(main->error().isEmpty());
}

TEST_F(InformationStand, TheSalaryCardIsThePinnedInstructionAndNoneWithoutOne) {
    const auto pinned = runSync(repository->loadSalaryCardInstruction());
    ASSERT_TRUE(pinned.has_value());
    EXPECT_EQ(pinned->title, QStringLiteral("Как оформить зарплатную карту"));
    // Empties the stand's instructions, so the lookups below find nothing. An id that is not found
    // still counts as success with no data, which callers must tell apart from a failed request.
    stand.control("PUT", QStringLiteral("/_stand/content/simpleInstruction"), "[]");
    EXPECT_FALSE(runSync(repository->loadSalaryCardInstruction()).has_value());
    const auto byId = runSync(repository->fetchInstructionById(4003));
    ASSERT_TRUE(byId.isSuccess());
    ASSERT_FALSE(byId.data.has_value());
}

TEST_F(InformationStand, TheStandFiltersAndSortsTheInstructionsAsAsked) {
    CmsInstructionsRepository::ListQuery all;
    all.sort = {Sort{QStringLiteral("ASC"), QStringLiteral("status")}};
    const auto first = runSync(repository->loadInstructions(all));
    ASSERT_TRUE(first.isSuccess()) << first.errorMessage().toStdString();
    // The repository passes on the service's own count. The 26 seen in the list state comes from
    // the local entry added there.
    EXPECT_EQ(first.total, 25);
    const QStringList shown = titles(*first.items);
    EXPECT_EQ(shown.first(), QStringLiteral("Старый порядок оформления отпуска"));
    // The status sort comes before the pinned one, so the pinned salary card stands third here,
    // behind two entries whose status sorts earlier.
    EXPECT_EQ(shown.at(2), QStringLiteral("Как оформить зарплатную карту"));
    EXPECT_EQ(shown.at(3), QStringLiteral("Как пользоваться приложением"));
    const auto one = runSync(repository->fetchInstructionById(4003));
    ASSERT_TRUE(one.data.has_value());
    EXPECT_EQ(one.data->title, QStringLiteral("Подключение к корпоративной сети из дома"));
    ASSERT_TRUE(one.data->attributes);
    EXPECT_TRUE(one.data->attributes->content.contains(QStringLiteral("/storage/api/v1/getFile/8102")));
}

TEST_F(InformationStand, OpeningAStepCountsItAndSavesTheHighestCountInTurn) {
    makeEmployee(0);
    EXPECT_EQ(employee->passedSteps(), 0);
    employee->goToEmployeeStep(0);
    // Waits for both signs: the request can reach the stand before the counter has dealt with the
    // reply. Opening step 0 makes the count 1, the index plus one.
    waitUntil([this] { return stand.requests(kSave).size() == 1 && !employee->isLoading(); });
    EXPECT_EQ(employee->passedSteps(), 1);
    EXPECT_EQ(stored, 1);
    ASSERT_EQ(stand.requests(kSave).size(), 1u);
    EXPECT_TRUE(testsupport::jsonEquals(
        R"({"serviceName":"mobile-app","paramGroup":"EXTENDED","params":{"EMPLOYEE_STEPS":"1"}})",
        stand.requests(kSave)[0].body));

    // A passed step saves again; a count that drops never lowers it.
    employee->goToEmployeeStep(0);
    waitUntil([this] { return stand.requests(kSave).size() == 2 && !employee->isLoading(); });
    EXPECT_EQ(employee->passedSteps(), 1);

    // Saves while one runs wait; only the highest goes next.
    stand.clearRequests();
    stand.script({.method = "PATCH", .path = kSave.toStdString().c_str(), .status = 200,
                  .json = R"({"success": true, "errors": [], "data": true})", .delayMs = 300});
    // The first save, with count 2, is held for 300 ms. The two moves meanwhile raise the count to
    // 3 and then 4; 3 is passed over and 4 goes out once the first save ends, giving "2", "4".
    employee->goToEmployeeStep(1);
    employee->goToNextStep();
    employee->goToNextStep();
    waitUntil([this] { return stand.requests(kSave).size() == 2 && !employee->isLoading(); });
    EXPECT_EQ(savedCounts(), (QStringList{"2", "4"}));
    EXPECT_EQ(employee->passedSteps(), 4);
    EXPECT_EQ(employee->currentIndex(), 3);

    // The last step goes no further.
    employee->goToEmployeeStep(8);
    EXPECT_TRUE(employee->isLastStep());
    employee->goToNextStep();
    EXPECT_EQ(employee->passedSteps(), 9);
    EXPECT_EQ(employee->currentIndex(), 8);
}

TEST_F(InformationStand, ALogoutLeavesTheNextUserNothingOfTheCount) {
    const struct {
        int stored;
        int read;
    } reads[] = {{12, 12}, {-5, 0}, {3, 3}};
    // A stored count above the number of steps is kept as read, 12 here, while a negative one is
    // read as 0.
    for (const auto& r : reads) {
        makeEmployee(r.stored);
        EXPECT_EQ(employee->passedSteps(), r.read) << r.stored;
    }
    makeEmployee(5);
    // Raises the count above the stored 5 first, so that the zeros after the reset cannot come
    // from an untouched counter.
    employee->goToEmployeeStep(6);
    employee->reset();
    EXPECT_EQ(employee->passedSteps(), 0);
    EXPECT_EQ(employee->currentIndex(), 0);
    // The next user's settings put their own count in the preference, read once a page asks.
    stored = 2;
    // Reads the preference only after a reset: the first call takes 2, and the second leaves it at
    // 2 although the preference has become 7.
    employee->initializeIfReset();
    EXPECT_EQ(employee->passedSteps(), 2);
    stored = 7;
    employee->initializeIfReset();
    EXPECT_EQ(employee->passedSteps(), 2);
}

} // namespace
} // namespace zanth::information
