// The insurance service over the stand: each caller's own policy, the programmes, and replies
// of the wrong shape.
#include "app/zanth_common/services/repositories/stand_fixture.h"
#include "zanth_common/services/network/auth_repository.h"
#include "zanth_dms_and_insurance/repository/dms_repository.h"

#include <gtest/gtest.h>

#include <QDate>

#include <memory>

namespace zanth::dms {
namespace {

using testing_support::runSync;

class DmsStand : public testing_support::SignedInStand {
protected:
    void SetUp() override {
        SignedInStand::SetUp();
        repository = std::make_unique<DmsRepository>(api(), userErrors());
    }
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
    const LoadResult<Dms> none = runSync(repository->fetchDms());
    ASSERT_TRUE(none.isSuccess()) << none.errorMessage().toStdString();
    EXPECT_FALSE(none.data);
}

TEST_F(DmsStand, RepliesOfTheWrongShapeFailWithTheirReason) {
    stand.control("PUT", QStringLiteral("/_stand/dms/programs"), R"([{"id": 1, "name": "Стандарт", "cost": "40000"}])");
    const auto textCost = runSync(repository->fetchProgramsDms());
    EXPECT_TRUE(textCost.errorMessage().startsWith(QStringLiteral("Не удалось загрузить программы ДМС\n")))
        << textCost.errorMessage().toStdString();

    stand.control("PUT", QStringLiteral("/_stand/dms/policies/ivan.petrov"), "[1, 2]");
    const LoadResult<Dms> array = runSync(repository->fetchDms());
    EXPECT_FALSE(array.isSuccess());
    EXPECT_TRUE(array.errorMessage().startsWith(QStringLiteral("Не удалось загрузить информацию ДМС полиса")))
        << array.errorMessage().toStdString();

    stand.control("PUT", QStringLiteral("/_stand/dms/policies/ivan.petrov"),
                  R"({"startDate": "вчера", "endDate": 5, "program": {"name": "Стандарт", "cost": 40000}})");
    EXPECT_FALSE(runSync(repository->fetchDms()).isSuccess()) << "a date that is no text fails the policy";
    stand.control("PUT", QStringLiteral("/_stand/dms/policies/ivan.petrov"),
                  R"({"startDate": "вчера", "program": {"name": "Стандарт", "cost": 40000}})");
    const LoadResult<Dms> unparsable = runSync(repository->fetchDms());
    ASSERT_TRUE(unparsable.isSuccess()) << unparsable.errorMessage().toStdString();
    EXPECT_TRUE(unparsable.data->startDate.isValid());

    // Many programmes with a long name read whole.
    QByteArray many = "[";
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

} // namespace
} // namespace zanth::dms
