/*
 * Exercises claim lists, type lookups, creation, status changes, deletion, pickup points and file
 * uploads against a stand that answers requests and records them. The tests take api() and
 * userErrors() from the fixture, drive each coroutine to its end with runSync, then check the
 * result and often the recorded request as well. stand.script plants a canned reply for one
 * request, while stand.control changes or reads the stand's own data, such as the offered types or
 * the file-check outcome. Expected counts and ids come from the stand's seeded claims, so a change
 * to that data changes the numbers here. Tests that freeze the clock must release it again,
 * because the setting outlives the test body.
 */
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_claims/services/claim_reception_points_repository.h"
#include "zanth_claims/services/claims_repository.h"
#include "zanth_common/utils/clock.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <set>

namespace zanth::claims {
namespace {

using testing_support::runSync;

// Each call of repository() gives a new object by value, so whatever a test sets on one
// repository, such as its storage, is absent from the next.
class ClaimsRepositoryStand : public testing_support::SignedInStand {
protected:
    ClaimsRepository repository() { return ClaimsRepository(api(), userErrors()); }

    // Takes the newest request recorded for the path. With none recorded it gives a JSON null, and
    // reading a key from that with at() throws, so a request that was never sent fails the test.
    boost::json::value lastBody(const QString& path) {
        const auto requests = stand.requests(path);
        if (requests.empty())
            return nullptr;
        return boost::json::parse(requests.back().body.toStdString());
    }
};

TEST_F(ClaimsRepositoryStand, ListsOnlyTheCallersClaimsByTabAndEntryWithTotalsAndPages) {
    ClaimsRepository claims = repository();
    // The third field is the single claim type to narrow to. With nullopt the whole entry is
    // listed; the trip query at the end of this test fills it in.
    const auto all = runSync(claims.fetchList({false, ClaimsEntryType::request8888, std::nullopt, ClaimFilterType::all}));
    ASSERT_TRUE(all.isSuccess()) << all.errorMessage().toStdString();
    ASSERT_TRUE(all.items);
    // Twelve service-desk claims, one of them a draft that the all tab leaves out.
    EXPECT_EQ(all.total, 11);
    // The total counts the whole result and items holds one page of ten, so 11 claims give 10 here
    // and leave 1 for the next page.
    EXPECT_EQ(all.items->size(), 10);
    // Kept to show further down that the second page doesn't repeat a claim of the first.
    std::set<std::int64_t> ids;
    for (const ClaimPtr& claim : *all.items) {
        // The list holds base pointers, so the cast is what proves that the reply was parsed into
        // the class for its claim type.
        EXPECT_TRUE(dynamic_cast<const Request8888Claim*>(claim.get()));
        EXPECT_NE(claim->status, ClaimStatus::draft);
        ids.insert(claim->id);
    }
    // Compares neighbours, starting from the second claim. Two claims created at the same moment
    // pass in either order.
    for (qsizetype i = 1; i < all.items->size(); ++i)
        EXPECT_GE((*all.items)[i - 1]->created, (*all.items)[i]->created) << "newest first";

    // The second argument is the page index counted from zero: page 1 holds what is left after the
    // first ten, 11 - 10 = 1 claim.
    const auto second = runSync(claims.fetchList({false, ClaimsEntryType::request8888, std::nullopt, ClaimFilterType::all}, 1));
    ASSERT_TRUE(second.items);
    ASSERT_EQ(second.items->size(), 1);
    EXPECT_FALSE(ids.count(second.items->front()->id));
    // The index goes out as it was given, without a shift to pages counted from one.
    EXPECT_EQ(lastBody(QStringLiteral("/lumo-requests/api/v1/request/list")).at("pageInfo").at("page"), 1);

    const auto inWork = runSync(claims.fetchList({false, ClaimsEntryType::materialAid, std::nullopt, ClaimFilterType::inWork}));
    ASSERT_TRUE(inWork.items);
    ASSERT_EQ(inWork.items->size(), 1);
    EXPECT_EQ(inWork.items->front()->status, ClaimStatus::inWork);

    // Another user's material-aid claim never shows: the stand's anna has one of her own.
    const auto aid = runSync(claims.fetchList({true, ClaimsEntryType::materialAid, std::nullopt, ClaimFilterType::draft}));
    ASSERT_TRUE(aid.items);
    EXPECT_EQ(aid.total, 2);
    // The other user's claim in this file has id 501, so the bound of 500 separates the caller's
    // claims from it.
    for (const ClaimPtr& claim : *aid.items)
        EXPECT_LT(claim->id, 500);

    const auto one = runSync(claims.fetchList({false, ClaimsEntryType::supplyRequests, ClaimType::trip, ClaimFilterType::all}));
    ASSERT_TRUE(one.items);
    ASSERT_EQ(one.items->size(), 1);
    EXPECT_TRUE(dynamic_cast<const TripClaim*>(one.items->front().get()));
}

TEST_F(ClaimsRepositoryStand, OffersTheCallersTypesAndTheSubtypes) {
    ClaimsRepository claims = repository();
    const auto types = runSync(claims.fetchTypes(ClaimSubtype::types));
    ASSERT_TRUE(types.items);
    EXPECT_EQ(types.items->size(), 33);
    EXPECT_EQ(stand.requests(QStringLiteral("/lumo-requests/api/v1/request/types")).back().query, "type=CLAIM_TYPES");

    // Narrows the offer for the signed-in account to one type. The next fetch must show it, which
    // also proves that the repository doesn't answer from the 33 types it got before.
    stand.control("PUT", QStringLiteral("/_stand/claims/offered/ivan.petrov@go.lumo.test"), R"({"types": ["DEATH"]})");
    const auto narrowed = runSync(claims.fetchTypes(ClaimSubtype::types));
    ASSERT_TRUE(narrowed.items);
    ASSERT_EQ(narrowed.items->size(), 1);
    EXPECT_EQ(narrowed.items->front().description, "Смерть близкого родственника");

    // The second argument is the parent code. It is sent as parentType, while the call without it
    // above sends the type alone.
    const auto cards = runSync(claims.fetchTypes(ClaimSubtype::payingCard, QStringLiteral("MASTER_CARD")));
    ASSERT_TRUE(cards.items);
    ASSERT_EQ(cards.items->size(), 1);
    EXPECT_EQ(cards.items->front().code, "MASTERCARD_INSTANT_ISSUE");
    EXPECT_EQ(stand.requests(QStringLiteral("/lumo-requests/api/v1/request/types")).back().query,
              "type=PAYING_CARD_TYPE&parentType=MASTER_CARD");
    const auto desk = runSync(claims.fetchTypes(ClaimSubtype::workplace8888));
    ASSERT_TRUE(desk.items);
    EXPECT_EQ(desk.items->size(), 4);
}

TEST_F(ClaimsRepositoryStand, LoadsOwnClaimsAndFailsOnAnotherUsersOrABrokenReply) {
    ClaimsRepository claims = repository();
    const auto own = runSync(claims.loadById(101));
    ASSERT_TRUE(own.isSuccess()) << own.errorMessage().toStdString();
    EXPECT_EQ((*own.data)->comments.size(), 2);

    // Claim 501 is another user's. The refusal must arrive as a failed result with no data, not as
    // an empty claim.
    const auto foreign = runSync(claims.loadById(501));
    EXPECT_FALSE(foreign.isSuccess());
    EXPECT_FALSE(foreign.data);

    // This reply has no total, and its one claim has no status. The call must fail as a whole with
    // the general list text instead of returning a shortened list.
    stand.script({.method = "POST", .path = "/lumo-requests/api/v1/request/list",
                  .json = R"({"success": true, "data": [{"id": 1, "claimType": "POS"}]})"});
    const auto broken = runSync(claims.fetchList({}));
    EXPECT_FALSE(broken.isSuccess());
    EXPECT_EQ(broken.errorMessage(), QStringLiteral("Не удалось получить заявки")) << broken.errorMessage().toStdString();

    stand.script({.method = "POST", .path = "/lumo-requests/api/v1/request/list",
                  .json = R"({"success": true, "total": 1, "data": [{"id": 1, "status": "NEW", "claimType": "PROMO", "promoCategoryType": "BILLBOARD"}]})"});
    // A promo category the program does not know leaves the claim listed, its code kept as it came.
    const auto unknownCategory = runSync(claims.fetchList({}));
    ASSERT_TRUE(unknownCategory.isSuccess()) << unknownCategory.errorMessage().toStdString();
    ASSERT_TRUE(unknownCategory.items);
    EXPECT_EQ(unknownCategory.items->size(), 1);
}

TEST_F(ClaimsRepositoryStand, ATripInThePastIsRefusedBeforeAnyRequest) {
    ClaimsRepository claims = repository();
    const QDateTime now = QDateTime::currentDateTime();
    // Freezes the clock at the moment the trip time is computed from, so the distance between them
    // stays exactly 120 seconds however long the test runs.
    clock::setNow([now] { return now; });
    SupplyClaimArguments trip;
    trip.claimType = ClaimType::trip;
    trip.from = QStringLiteral("A");
    trip.eventTime = now.addSecs(-120);
    // The destination is still missing and the time is already past. The text about required
    // fields shows that they are checked before the time.
    EXPECT_EQ(runSync(claims.createSupplyClaim(trip)).errorMessage(),
              "Не удалось создать заявку. Заполните обязательные поля");
    // With the last required field filled, the same arguments get as far as the time check.
    trip.to = QStringLiteral("B");
    EXPECT_EQ(runSync(claims.createSupplyClaim(trip)).errorMessage(),
              "Не удалось создать заявку. Дата или время поездки указано не верно");
    // Both refusals come from the client's own checks: nothing was posted to the stand.
    EXPECT_TRUE(stand.requests(QStringLiteral("/lumo-requests/api/v1/request")).empty());
    // An empty function releases the frozen clock. Only EXPECT checks stand above, and they don't
    // leave the test early, so a failed one still lets this line run.
    clock::setNow({});
}

TEST_F(ClaimsRepositoryStand, ReceptionPointsOfATypeAndAnUnknownTypeInAReply) {
    ClaimReceptionPointsRepository points(api(), userErrors());
    const auto cares = runSync(points.loadPickupPoints(ClaimType::childCare));
    ASSERT_TRUE(cares.items) << cares.errorMessage().toStdString();
    EXPECT_EQ(cares.items->size(), 2);
    EXPECT_EQ(stand.requests(QStringLiteral("/lumo-requests/api/v1/pickuppoints/list/")).back().query,
              "claimType=CHILD_CARE");

    // An unknown claim type fails the whole load, unlike an unknown promo category, which leaves
    // its claim in the list.
    stand.script({.method = "GET", .path = "/lumo-requests/api/v1/pickuppoints/list/",
                  .json = R"({"data": [{"id": 1, "claimType": ["TELEPORT"]}]})"});
    const auto broken = runSync(points.loadPickupPoints(ClaimType::ndfl2));
    EXPECT_EQ(broken.errorMessage(), QStringLiteral("Не удалось загрузить адреса пунктов выдачи справок"));
}

} // namespace
} // namespace zanth::claims

namespace zanth::claims {
namespace {

using testing_support::runSync;

class ClaimsWritesStand : public testing_support::SignedInStand {
protected:
    ClaimsRepository repository() { return ClaimsRepository(api(), userErrors()); }
    // With no request recorded this too gives a JSON null, which serializes as "null" and so can't
    // match an expected body.
    boost::json::value lastBody(const QString& path) {
        const auto requests = stand.requests(path);
        return requests.empty() ? boost::json::value() : boost::json::parse(requests.back().body.toStdString());
    }
};

TEST_F(ClaimsWritesStand, AClaimWithFilesStaysADraftUntilItsCheckAndThenReadsByTheCheck) {
    ClaimsRepository claims = repository();
    MAidsClaimCreationRequest aid;
    aid.claimType = ClaimType::death;
    // Announcing files is what makes the new claim start as a draft, since it then waits for the
    // check of those files.
    aid.hasFiles = true;
    const auto created = runSync(claims.createMatAidClaim(aid));
    ASSERT_TRUE(created.isSuccess()) << created.errorMessage().toStdString();
    const qint64 id = (*created.data)->id;
    EXPECT_EQ((*created.data)->status, ClaimStatus::draft);
    EXPECT_TRUE(dynamic_cast<const MatAidClaim*>(created.data->get()));

    ASSERT_TRUE(runSync(claims.changeClaimStatusById(id)).isSuccess());
    // This call sends the id as a string, whereas updateClaimStatus sends it as a number. The
    // exact text is compared, so the order of the keys counts too.
    EXPECT_EQ(boost::json::serialize(lastBody(QStringLiteral("/lumo-requests/api/v1/request/status"))),
              R"({"status":"CHECK","id":")" + std::to_string(id) + R"("})");
    EXPECT_EQ((*runSync(claims.loadById(id)).data)->status, ClaimStatus::registered);

    stand.control("PUT", QStringLiteral("/_stand/claims/file-check"), R"({"outcome": "infected"})");
    // With the id set, the request goes to the claim that already exists, so one id can be
    // followed through a passed check and then a failed one.
    aid.id = id;
    ASSERT_TRUE(runSync(claims.createMatAidClaim(aid)).isSuccess());
    ASSERT_TRUE(runSync(claims.changeClaimStatusById(id)).isSuccess());
    EXPECT_EQ((*runSync(claims.loadById(id)).data)->status, ClaimStatus::containsViruses);
}

TEST_F(ClaimsWritesStand, TheStandRefusesForeignIdsAndKeysOfAnotherFamily) {
    ClaimsRepository claims = repository();
    MAidsClaimCreationRequest foreign;
    foreign.claimType = ClaimType::childBirth;
    foreign.id = 501; // anna's
    const auto refused = runSync(claims.createMatAidClaim(foreign));
    // Only the start of the text is compared, which leaves room for details after it.
    EXPECT_TRUE(refused.errorMessage().startsWith(
        "Не удалось создать заявку Материальная помощь (Рождение (усыновление) ребенка)"))
        << refused.errorMessage().toStdString();

    // A key of another family is refused, not stored.
    const auto before = stand.requests(QStringLiteral("/lumo-requests/api/v1/request")).size();
    bool refusedKey = false;
    try {
        // Posts past the repository, because its argument types keep the families apart: DEATH is
        // created through the material-aid request, while vspNumber is a field of the supply
        // arguments.
        const HttpReply reply = runSync(api().post(claims.baseUrl(),
            boost::json::value(boost::json::object{{"claimType", "DEATH"}, {"vspNumber", "u-1"}, {"hasFiles", false}})));
        refusedKey = reply.statusCode == 400;
    } catch (const std::exception&) {
        // The refusal may surface as a reply with code 400 or as an exception, and either one
        // counts.
        refusedKey = true;
    }
    EXPECT_TRUE(refusedKey);
    // The count must have grown, which shows that the request reached the stand and wasn't stopped
    // on the client's side.
    EXPECT_GT(stand.requests(QStringLiteral("/lumo-requests/api/v1/request")).size(), before);

    // A reply that reports success but carries no claim still counts as a failed creation.
    stand.script({.method = "POST", .path = "/lumo-requests/api/v1/request", .json = R"({"success": true})"});
    SupplyClaimArguments furniture;
    furniture.claimType = ClaimType::furniture;
    furniture.vspNumber = QStringLiteral("u-1");
    EXPECT_EQ(runSync(claims.createSupplyClaim(furniture)).errorMessage(), "Не удалось создать заявку");
    // Fields that were not set, such as the trip's from, to and eventTime, are left out of the
    // body, while hasFiles is written even when it is false.
    EXPECT_EQ(boost::json::serialize(lastBody(QStringLiteral("/lumo-requests/api/v1/request"))),
              R"({"claimType":"FURNITURE","vspNumber":"u-1","hasFiles":false})");

    const QDateTime now = QDateTime::currentDateTime();
    clock::setNow([now] { return now; });
    SupplyClaimArguments trip;
    trip.claimType = ClaimType::trip;
    trip.from = QStringLiteral("A");
    trip.to = QStringLiteral("B");
    // A trip 30 seconds in the past still passes, while the one 120 seconds back in the earlier
    // test is refused, so the tolerance lies between the two.
    trip.eventTime = now.addSecs(-30);
    const auto sent = runSync(claims.createSupplyClaim(trip));
    // Released before the assertion, because a failed ASSERT leaves the test at once and would
    // keep the clock frozen for the tests that follow.
    clock::setNow({});
    ASSERT_TRUE(sent.isSuccess()) << sent.errorMessage().toStdString();
    EXPECT_TRUE(dynamic_cast<const TripClaim*>(sent.data->get()));
}

TEST_F(ClaimsWritesStand, ReturnToWorkOnceAndClosingWithoutAReason) {
    ClaimsRepository claims = repository();
    const QString url = claims.baseUrl() + QStringLiteral("/status");
    // A reason is passed in, but closing drops it: the body below holds only the id and the
    // status.
    const auto closed = runSync(claims.updateClaimStatus(103, ClaimStatus::closed, url, QStringLiteral("why")));
    ASSERT_TRUE(closed.isSuccess()) << closed.errorMessage().toStdString();
    EXPECT_EQ(boost::json::serialize(lastBody(QStringLiteral("/lumo-requests/api/v1/request/status"))),
              R"({"id":103,"status":"CLOSED"})");
    // A claim can be returned to work once. This call raises wasReturnInWork to 1, and the next
    // one for the same claim must fail.
    const auto back = runSync(claims.updateClaimStatus(110, ClaimStatus::inWork, url, QStringLiteral("снова")));
    ASSERT_TRUE(back.isSuccess()) << back.errorMessage().toStdString();
    EXPECT_EQ((*back.data)->wasReturnInWork, 1);
    EXPECT_FALSE(runSync(claims.updateClaimStatus(110, ClaimStatus::inWork, url, QStringLiteral("ещё"))).isSuccess());

    ASSERT_TRUE(runSync(claims.deleteClaimById(104)).isSuccess());
    // Loading the claim again proves that the deletion took effect on the stand and not just in
    // the reply.
    EXPECT_FALSE(runSync(claims.loadById(104)).isSuccess());
    EXPECT_FALSE(runSync(claims.deleteClaimById(502)).isSuccess());
}

} // namespace
} // namespace zanth::claims

#include "zanth_claims/stores/claim_reception_points_state.h"

namespace zanth::claims {
namespace {

using ReceptionPointsStand = testing_support::SignedInStand;

TEST_F(ReceptionPointsStand, OnlyTheLatestLoadFillsThePointsAndAnEmptyOneAsksForTheDialog) {
    ClaimReceptionPointsRepository repository(api(), userErrors());
    // The state fetches the repository through this function when it needs it, so the repository
    // is declared first and outlives the state.
    ClaimReceptionPointsState state([&repository] { return &repository; });
    // Holds the first load's reply back by 200 ms, so that the second load, started later,
    // finishes before it.
    stand.script({.method = "GET", .path = "/lumo-requests/api/v1/pickuppoints/list/",
                  .json = R"({"data": [{"id": 9, "namePoint": "Старый", "claimType": ["WORK_BOOK"]}]})",
                  .delayMs = 200});
    // Started but not yet awaited. Its request has to go out first to take the scripted reply,
    // which leaves the stand's own answer to the second load.
    auto slow = state.loadPickupPoints(ClaimType::workBook);
    testing_support::runSync(state.loadPickupPoints(ClaimType::childCare));
    // Waits for the late reply to arrive; otherwise the checks below would run before it had a
    // chance to overwrite anything.
    testing_support::runSync(std::move(slow));
    // The two child-care points must remain. If the late reply had been accepted, the list would
    // hold the single work-book point.
    ASSERT_EQ(state.pickupPoints().size(), 2);
    for (const ClaimReceivingPoint& point : state.pickupPoints())
        EXPECT_TRUE(point.claimType.contains(ClaimType::childCare));
    EXPECT_FALSE(state.isShowAlertDialog());

    // This type has no points. An empty answer clears the earlier list and raises the dialog flag,
    // but it isn't an error.
    testing_support::runSync(state.loadPickupPoints(ClaimType::passBlocking));
    EXPECT_TRUE(state.pickupPoints().isEmpty());
    EXPECT_TRUE(state.isShowAlertDialog());
    EXPECT_TRUE(state.error().isEmpty());
    state.dispose();
    EXPECT_FALSE(state.isShowAlertDialog());
}

// The claim's files go to the storage as the claim's own, and a failed upload names the claim.
TEST_F(ClaimsRepositoryStand, UploadsAClaimsFilesUnderItsIdAndNamesTheClaimWhenTheyFail) {
    // The repository is given a plain pointer to this storage, so the storage is declared first
    // and outlives it.
    StorageRepository storage(api(), *settings);
    ClaimsRepository claims = repository();
    claims.setStorage(&storage);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("справка.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 test");
    // Closing writes out the buffered bytes, so the upload finds the full content on disk.
    file.close();

    const auto stored = runSync(claims.uploadFiles(15, {PickedFile::fromPath(path)}, StorageObjType::claim));
    ASSERT_TRUE(stored.isSuccess()) << stored.errorMessage().toStdString();
    ASSERT_TRUE(stored.data);
    ASSERT_EQ(stored.data->size(), 1);
    const auto uploads = boost::json::parse(stand.control("GET", QStringLiteral("/_stand/file-storage/uploads")).toStdString());
    ASSERT_EQ(uploads.as_array().size(), 1u);
    // Collects the form fields by name. Parts without a value are skipped, and a missing field
    // reads as an empty string, which fails its comparison.
    std::map<std::string, std::string> fields;
    for (const auto& field : uploads.as_array().front().at("fields").as_array())
        if (const auto* value = field.as_object().if_contains("value"))
            fields[std::string(field.at("name").as_string())] = std::string(value->as_string());
    EXPECT_EQ(fields["objId"], "15");
    EXPECT_EQ(fields["objType"], "claim_lumo");
    EXPECT_EQ(fields["systemId"], "lumo-requests");

    // A file that is gone by the time of the upload: no server codes, the claim's own text.
    const auto failed =
        runSync(claims.uploadFiles(15, {PickedFile::fromPath(dir.filePath(QStringLiteral("нет.pdf")))}, StorageObjType::claim));
    EXPECT_FALSE(failed.isSuccess());
    EXPECT_EQ(failed.errorMessage(), QStringLiteral("Не удалось загрузить файлы для заявки 15"));

    // No storage is set on this repository. The upload must end in the same text with the claim's
    // id, not in a crash on a null pointer.
    ClaimsRepository withoutStorage = repository();
    EXPECT_EQ(runSync(withoutStorage.uploadFiles(7, {PickedFile::fromPath(path)}, StorageObjType::claim)).errorMessage(),
              QStringLiteral("Не удалось загрузить файлы для заявки 7"));
}

} // namespace
} // namespace zanth::claims
