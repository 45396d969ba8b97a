// The insurance service over the stand: each caller's own policy, the programmes, and replies
// of the wrong shape.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_common/router/feature_module.h"
#include "zanth_common/services/logout/logout.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/stores/profile/profile_sources.h"
#include "zanth_dms_and_insurance/repository/dms_repository.h"
#include "zanth_dms_and_insurance/stores/dms_state.h"
#include "zanth_common/utils/async/spawn.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDeadlineTimer>

#include <memory>

namespace zanth::dms {
namespace {

using testing_support::runSync;

// Runs the insurance repository, and the states built on it, against a stand server that a test
// can reprogram and that records requests. A test signs in through the base fixture, fetches or
// loads, and then reads the result, the state or the recorded requests. Control calls replace what
// the stand serves, so the steps after one see the new data. Signing in as another employee
// changes whose policy the same repository returns, which the logout tests rely on. Stores are
// driven either to the end with runSync or spawned and awaited by pumping the event loop.
class DmsStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<DmsRepository>(api(), userErrors());
    }
    // The repository is built from the base fixture's api() and userErrors(), so it goes before
    // the base takes them down.
    void TearDown() override {
        repository.reset();
        SignedInStand::TearDown();
    }
    std::unique_ptr<DmsRepository> repository;
};

TEST_F(DmsStand, TheCallersOwnPolicyAndTheProgrammes) {
    const LoadResult<Dms> mine = runSync(repository->fetchDms());
    ASSERT_TRUE(mine.isSuccess()) << mine.errorMessage().toStdString();
    ASSERT_TRUE(mine.data && mine.data->dmsProgram);
    EXPECT_EQ(*mine.data->dmsProgram, (DmsProgram{2, QStringLiteral("Стандарт"), 40000}));
    EXPECT_EQ(mine.data->location, QStringLiteral("Москва и Московская область"));
    EXPECT_TRUE(mine.data->policyNumber);
    // Only the month is fixed here: the year comes from the stand, and the end must be 31 December
    // of that same year.
    EXPECT_EQ(mine.data->startDate.date().month(), 1);
    EXPECT_EQ(mine.data->endDate.date(), QDate(mine.data->startDate.date().year(), 12, 31));
    ASSERT_EQ(stand.requests(QStringLiteral("/lumo-dms/api/v1/dms")).size(), 1u);

    const auto programmes = runSync(repository->fetchProgramsDms());
    ASSERT_TRUE(programmes.isSuccess()) << programmes.errorMessage().toStdString();
    ASSERT_EQ(programmes.data->size(), 5);
    EXPECT_EQ(programmes.data->at(2), (DmsProgram{3, QStringLiteral("Бизнес РФ"), 48500}));

    // Another employee without a policy: a success without one.
    const auto other = runSync(ServiceRegistry::instance().get<AuthRepository>().login(
        QStringLiteral("elena.orlova@lumo-corvane.test"), QStringLiteral("Orlova-2025")));
    ASSERT_TRUE(other.isSuccess()) << other.errorMessage().toStdString();
    // The same repository object serves the new user, so the answer follows the current sign-in
    // and not the policy fetched above.
    const LoadResult<Dms> none = runSync(repository->fetchDms());
    ASSERT_TRUE(none.isSuccess()) << none.errorMessage().toStdString();
    EXPECT_FALSE(none.data);
}

TEST_F(DmsStand, RepliesOfTheWrongShapeFailWithTheCallsText) {
    // The cost is a JSON string here. Digits in quotes are not converted, so one such entry fails
    // the whole list.
    stand.control("PUT", QStringLiteral("/_stand/dms/programs"), R"([{"id": 1, "name": "Стандарт", "cost": "40000"}])");
    const auto textCost = runSync(repository->fetchProgramsDms());
    EXPECT_EQ(textCost.errorMessage(), QStringLiteral("Не удалось загрузить программы ДМС"))
        << textCost.errorMessage().toStdString();

    // An array stands where the policy object belongs. Only the start of the message is compared,
    // so text may follow it.
    stand.control("PUT", QStringLiteral("/_stand/dms/policies/ivan.petrov"), "[1, 2]");
    const LoadResult<Dms> array = runSync(repository->fetchDms());
    EXPECT_FALSE(array.isSuccess());
    EXPECT_TRUE(array.errorMessage().startsWith(QStringLiteral("Не удалось загрузить информацию ДМС полиса")))
        << array.errorMessage().toStdString();

    stand.control("PUT", QStringLiteral("/_stand/dms/policies/ivan.petrov"),
                  R"({"startDate": "вчера", "endDate": 5, "program": {"name": "Стандарт", "cost": 40000}})");
    EXPECT_FALSE(runSync(repository->fetchDms()).isSuccess()) << "a date that is no text fails the policy";
    // The same unreadable start date, now without the numeric end date. Text that cannot be parsed
    // is replaced by a valid date, while a value of another JSON type fails the read.
    stand.control("PUT", QStringLiteral("/_stand/dms/policies/ivan.petrov"),
                  R"({"startDate": "вчера", "program": {"name": "Стандарт", "cost": 40000}})");
    const LoadResult<Dms> unparsable = runSync(repository->fetchDms());
    ASSERT_TRUE(unparsable.isSuccess()) << unparsable.errorMessage().toStdString();
    EXPECT_TRUE(unparsable.data->startDate.isValid());

    // Many programmes with a long name read whole.
    QByteArray many = "[";
    // Only the last entry, id 9999, gets this 10 KB name, so a reply cut short would show in the
    // count or in the last name's length.
    const QByteArray longName = QByteArray(10 * 1024, 'x');
    for (int i = 0; i < 10000; ++i)
        many += (i ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(i) + ",\"name\":\"" +
                (i == 9999 ? longName : QByteArray("П") + QByteArray::number(i)) + "\",\"cost\":" +
                QByteArray::number(35000 + i) + "}";
    many += "]";
    stand.control("PUT", QStringLiteral("/_stand/dms/programs"), many);
    const auto all = runSync(repository->fetchProgramsDms());
    ASSERT_TRUE(all.isSuccess()) << all.errorMessage().toStdString();
    ASSERT_EQ(all.data->size(), 10000);
    EXPECT_EQ(all.data->back().name.size(), 10 * 1024);
}

class DmsStoresStand : public DmsStand {
protected:
    // Pumps the event loop until the condition holds or the time runs out, then asks the condition
    // once more for the result. With a condition that is never true it serves as a plain wait.
    static bool settleUntil(const std::function<bool()>& done, int ms = 10000) {
        QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    // Reads the fixture's pointer at the time of the call. The fixture keeps ownership, so a state
    // must not use the lookup after TearDown.
    DmsRepositoryLookup lookup() {
        return [this] { return repository.get(); };
    }
    static QStringList names(const QList<DmsProgram>& programmes) {
        QStringList out;
        for (const DmsProgram& p : programmes)
            out << p.name;
        return out;
    }
};

// The policy is loaded first because the offer is filtered by its cost: against 40000 only 48500,
// 60000 and 76500 remain of the five programmes.
TEST_F(DmsStoresStand, TheProgrammesOfferedAndTheirFailures) {
    DmsState policy(lookup());
    runSync(policy.loadDms());
    ASSERT_TRUE(policy.dms());
    DmsProgramsState programmes(lookup(), policy);
    runSync(programmes.initialize());
    EXPECT_EQ(names(programmes.dmsPrograms()), (QStringList{"Бизнес РФ", "Бизнес", "Премиум"}));
    EXPECT_TRUE(programmes.error().isEmpty());

    stand.control("PUT", QStringLiteral("/_stand/dms/programs"), R"([{"id": 1, "name": "Стандарт", "cost": "дорого"}])");
    // This load leaves the three earlier programmes in place and only sets the error, unlike
    // refresh() below.
    runSync(programmes.loadDmsPrograms());
    EXPECT_EQ(programmes.error(), QStringLiteral("Не удалось загрузить программы ДМС"))
        << programmes.error().toStdString();
    EXPECT_EQ(programmes.dmsPrograms().size(), 3) << "a failed load keeps the list";

    stand.control("PUT", QStringLiteral("/_stand/dms/programs"), "[]");
    runSync(programmes.refresh());
    EXPECT_TRUE(programmes.dmsPrograms().isEmpty()) << "a retry empties the list first";
    // An empty list is a successful reply, yet it is reported through the same error property with
    // its own text.
    EXPECT_EQ(programmes.error(), DmsProgramsState::emptyListText());
    EXPECT_FALSE(programmes.isLoading());
}

// Passing true makes a load lazy: it does not raise isLoading and does not hold back a second one,
// so two calls send two requests. A plain load raises the flag, and another plain load started
// meanwhile sends nothing.
TEST_F(DmsStoresStand, LazyLoadsOverlapAPlainOneDoesNotAndLogoutLetsThePolicyGo) {
    DmsState policy(lookup());
    // Drops what was recorded so far, so that the counts below cover only the loads of this test.
    stand.clearRequests();
    spawn(&policy, policy.loadDms(true), "the test's load");
    spawn(&policy, policy.loadDms(true), "the test's load");
    EXPECT_FALSE(policy.isLoading());
    ASSERT_TRUE(settleUntil([&] { return stand.requests(QStringLiteral("/lumo-dms/api/v1/dms")).size() == 2 && policy.dms(); }));
    int changes = 0;
    // The notifier must stay in a variable: its destructor removes the callback, and the count
    // would then stay 0 whatever happened.
    const QPropertyNotifier counting = policy.bindableDms().addNotifier([&] { ++changes; });
    runSync(policy.loadDms(true));
    EXPECT_EQ(changes, 0) << "the same policy again is no change";

    stand.clearRequests();
    spawn(&policy, policy.loadDms(), "the test's load");
    spawn(&policy, policy.loadDms(), "the test's load");
    ASSERT_TRUE(settleUntil([&] { return !policy.isLoading(); }));
    EXPECT_EQ(stand.requests(QStringLiteral("/lumo-dms/api/v1/dms")).size(), 1u);

    // A reply still on its way at the logout is not the next user's.
    spawn(&policy, policy.loadDms(), "the test's load");
    // dispose() comes while the load is under way. It clears the policy and the loading flag at
    // once, without waiting for the reply.
    policy.dispose();
    EXPECT_FALSE(policy.dms());
    EXPECT_FALSE(policy.isLoading());
    // Waits a fixed 300 ms, giving the late reply time to arrive; the policy must still be empty
    // afterwards.
    settleUntil([] { return false; }, 300);
    EXPECT_FALSE(policy.dms());
    const auto other = runSync(ServiceRegistry::instance().get<AuthRepository>().login(
        QStringLiteral("elena.orlova@lumo-corvane.test"), QStringLiteral("Orlova-2025")));
    ASSERT_TRUE(other.isSuccess()) << other.errorMessage().toStdString();
    // The disposed state can be used again. This user has no policy, which leaves both the policy
    // and the error empty.
    runSync(policy.initialize());
    EXPECT_FALSE(policy.dms());
    EXPECT_TRUE(policy.error().isEmpty());
}

// Uses the card source and the steps registered in the application's registry, not a state built
// by the test, so it also covers their wiring.
TEST_F(DmsStoresStand, TheCardNeverShowsThePolicyOfTheUserWhoLeft) {
    auto& registry = ServiceRegistry::instance();
    ASSERT_EQ(registry.get<StartUpSteps>().otherStates.count(QStringLiteral("DmsState")), 1u);
    const std::shared_ptr<ProfileInsuranceSource> card = registry.get<FeatureSources>().insurance;
    ASSERT_TRUE(card);
    runSync(card->loadDms(true));
    EXPECT_EQ(card->bindableProgramName().value(), QStringLiteral("Стандарт"));
    EXPECT_FALSE(card->bindablePolicyNumber().value().isEmpty());

    LogoutSteps& steps = registry.get<LogoutSteps>();
    // Runs the two disposal steps by hand and in this order, without a full logout.
    steps.disposeInitializedStates();
    steps.disposeStates();
    // The card is awaited, not read at once, because its texts may empty only after events are
    // processed.
    ASSERT_TRUE(settleUntil([&] { return card->bindablePolicyNumber().value().isEmpty(); }));
    EXPECT_TRUE(card->bindableProgramName().value().isEmpty());
    const auto other = runSync(registry.get<AuthRepository>().login(QStringLiteral("elena.orlova@lumo-corvane.test"),
                                                                    QStringLiteral("Orlova-2025")));
    ASSERT_TRUE(other.isSuccess()) << other.errorMessage().toStdString();
    runSync(card->loadDms(true));
    EXPECT_TRUE(card->bindablePolicyNumber().value().isEmpty());
    EXPECT_TRUE(card->bindableProgramName().value().isEmpty());
    // One request for each of the two card loads. Nothing was cleared before, so signing in and
    // disposing must not have fetched a policy themselves.
    EXPECT_EQ(stand.requests(QStringLiteral("/lumo-dms/api/v1/dms")).size(), 2u);
}

} // namespace
} // namespace zanth::dms
