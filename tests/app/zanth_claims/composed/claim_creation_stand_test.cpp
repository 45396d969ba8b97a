// The claim creation store over the stand: a claim without photos, with photos stored and checked,
// with one photo refused, with a rejected stored file, and the drafts it offers again.

#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "claims_pages_stand.h"
#include "zanth_claims/services/claims_repository.h"
#include "zanth_claims/stores/claim_creation_local_state.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/services/repositories/storage_repository.h"
#include "zanth_media/stores/attach_files_state.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace zanth::claims {
namespace {

using testing_support::runSync;

class ClaimCreationStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<ClaimsRepository>(api(), userErrors());
        storage = std::make_unique<StorageRepository>(api(), *settings);
        claims = std::make_unique<ClaimsState>(ClaimsState::Collaborators{[this] { return repository.get(); }, {}});
        claims->changeFilter({false, ClaimsEntryType::request8888, std::nullopt, ClaimFilterType::all});
        runSync(claims->initialize());
    }
    void TearDown() override {
        store.reset();
        claims.reset();
        storage.reset();
        repository.reset();
        SignedInStand::TearDown();
    }
    void open(ClaimType type, ClaimPtr claim = {}) {
        ClaimCreationLocalState::Collaborators c;
        c.repository = [this] { return repository.get(); };
        c.storage = [this] { return storage.get(); };
        c.claims = [this] { return claims.get(); };
        store = std::make_unique<ClaimCreationLocalState>(c);
        runSync(store->initialize(std::move(claim), type, ClaimsEntryType::request8888, StorageObjType::claim));
    }
    std::shared_ptr<const ClaimCreationRequest> request() {
        auto r = std::make_shared<Request8888CardClaimCreationRequest>();
        r->claimType = ClaimType::vdi8888;
        r->description = QStringLiteral("Виртуальный стол не открывается");
        r->subType8888 = QStringLiteral("VDI_1");
        r->title = QStringLiteral("VDI");
        return r;
    }
    std::vector<boost::json::value> received(const char* route) {
        std::vector<boost::json::value> bodies;
        const auto all = boost::json::parse(stand.control("GET", QStringLiteral("/_stand/claims/received")).toStdString());
        for (const auto& entry : all.at("received").as_array())
            if (entry.at("route").as_string() == route)
                bodies.push_back(entry.at("body"));
        return bodies;
    }
    int uploads() {
        const auto all = boost::json::parse(stand.control("GET", QStringLiteral("/_stand/file-storage/uploads")).toStdString());
        return int(all.as_array().size());
    }
    QString picture(const char* name, bool infected = false) { return stand::writeClaimPicture(dir, name, infected); }

    std::unique_ptr<ClaimsRepository> repository;
    std::unique_ptr<StorageRepository> storage;
    std::unique_ptr<ClaimsState> claims;
    std::unique_ptr<ClaimCreationLocalState> store;
};

TEST_F(ClaimCreationStand, WithoutPhotosOneCreationAndTheClaimJoinsTheStore) {
    open(ClaimType::vdi8888);
    runSync(store->submit(true, request()));
    const auto created = received("create");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_FALSE(created[0].as_object().at("hasFiles").as_bool());
    EXPECT_FALSE(created[0].as_object().contains("id"));
    ASSERT_TRUE(store->payloadClaim());
    EXPECT_TRUE(claims->claims().contains(store->payloadClaim()->id));
    EXPECT_TRUE(received("status").empty());
    EXPECT_EQ(uploads(), 0);
}

TEST_F(ClaimCreationStand, StoredPhotosAreCheckedAndOneRefusedIsSentAloneNextUnderTheSameClaim) {
    open(ClaimType::vdi8888);
    store->attachState().addFiles({picture("a.png"), picture("b.png")});
    runSync(store->submit(true, request()));
    const std::int64_t id = store->payloadClaim()->id;
    EXPECT_TRUE(received("create")[0].as_object().at("hasFiles").as_bool());
    EXPECT_EQ(uploads(), 2);
    EXPECT_EQ(boost::json::serialize(received("status").back()),
              R"({"status":"CHECK","id":")" + std::to_string(id) + R"("})");
    EXPECT_EQ(claims->claims().value(id)->status, ClaimStatus::check);
    // The result handler files the payload into the lists too: it must not bring the draft back.
    EXPECT_EQ(store->payloadClaim()->status, ClaimStatus::check);

    open(ClaimType::vdi8888);
    // The first claim, now in check, is no draft: the form starts empty.
    EXPECT_EQ(store->claimDialogType(), ClaimsAlertDialogType::none);
    const QString bad = picture("bad.png", true);
    store->attachState().addFiles({picture("c.png"), bad});
    const size_t checks = received("status").size();
    runSync(store->submit(true, request()));
    EXPECT_EQ(store->claimDialogType(), ClaimsAlertDialogType::errorFile);
    EXPECT_TRUE(store->isShowAlertDialog());
    EXPECT_EQ(received("status").size(), checks);
    ASSERT_EQ(store->attachState().filesIsError().size(), 1);
    EXPECT_EQ(store->attachState().files().size(), 1);
    EXPECT_EQ(store->attachState().storageFiles().size(), 1);
    const std::int64_t second = store->currentClaim()->id;

    picture("bad.png");
    const int before = uploads();
    runSync(store->submit(true, request()));
    EXPECT_EQ(received("create").back().as_object().at("id").as_int64(), second);
    EXPECT_EQ(uploads(), before + 1);
    EXPECT_EQ(received("status").size(), checks + 1);
}

TEST_F(ClaimCreationStand, ARejectedStoredFileStopsBeforeAnyRequest) {
    auto claim = std::make_shared<Request8888Claim>();
    claim->id = 105;
    claim->claimType = ClaimType::officeEquipment8888;
    claim->status = ClaimStatus::draft;
    StorageFile rejected;
    rejected.id = 1;
    rejected.filename = QStringLiteral("virus.png");
    rejected.fileStatus = FileStatus::rejected;
    StorageFile failed = rejected;
    failed.id = 2;
    failed.fileStatus = FileStatus::error;
    claim->fileInfo = {failed, rejected};
    open(ClaimType::officeEquipment8888, claim);
    runSync(store->submit(true, request()));
    EXPECT_EQ(store->claimDialogType(), ClaimsAlertDialogType::virusFile);
    EXPECT_TRUE(received("create").empty());
}

TEST_F(ClaimCreationStand, ADraftOfTheFormsTypeIsOfferedAndOneOfAnotherIsNot) {
    open(ClaimType::officeEquipment8888); // 105 is ivan's office equipment draft
    EXPECT_EQ(store->claimDialogType(), ClaimsAlertDialogType::draft);
    ASSERT_TRUE(store->currentClaim());
    EXPECT_EQ(store->currentClaim()->id, 105);
    runSync(store->deleteClaim());
    EXPECT_TRUE(store->isCleanClaim());
    EXPECT_FALSE(store->currentClaim());

    open(ClaimType::telephony8888);
    EXPECT_EQ(store->claimDialogType(), ClaimsAlertDialogType::none);
    EXPECT_FALSE(store->currentClaim());
}

} // namespace
} // namespace zanth::claims
