#include "zanth_billboards/models/billboard.h"
#include "zanth_billboards/models/billboard_filter.h"
#include "zanth_billboards/router/billboards_redirects.h"
#include "zanth_common/utils/json.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <boost/json.hpp>

#include <cstdlib>
#include <ctime>

namespace zanth::billboards {
namespace {

namespace bj = boost::json;

bj::object parsed(const char* text) { return bj::parse(text).as_object(); }

TEST(BillboardModel, StatusesAndOfferTypesReadOnlyTheirExactTexts) {
    struct Case {
        const char* status;
        BillBoardStatus read;
        const char* written;
    };
    for (const Case& c : {Case{"ACTIVE", BillBoardStatus::active, "ACTIVE"},
                          Case{"ARCHIVED ", BillBoardStatus::archive, "ARCHIVED "},
                          Case{"ARCHIVED", BillBoardStatus::unknown, "unknown"},
                          Case{"REJECTED", BillBoardStatus::rejected, "REJECTED"},
                          Case{"moderation", BillBoardStatus::unknown, "unknown"}}) {
        bj::object o = parsed(R"({"id": 1, "offerType": "GIVE"})");
        o["status"] = c.status;
        const BillboardPtr ad = Billboard::fromJson(o);
        EXPECT_EQ(ad->status(), c.read) << c.status;
        EXPECT_EQ(bj::value_to<std::string>(ad->toJson().at("status")), c.written) << c.status;
    }
    // No offer type, no id: read as unknown, written as "unknown", the id left out, the texts
    // always there.
    const BillboardPtr bare = Billboard::fromJson(parsed(R"({"offerType": null})"));
    EXPECT_EQ(bare->offerType(), OfferType::unknown);
    const bj::object written = bare->toJson();
    EXPECT_FALSE(written.contains("id"));
    EXPECT_EQ(written.at("offerType"), "unknown");
    EXPECT_EQ(written.at("title"), "");
    EXPECT_EQ(written.at("description"), "");
    EXPECT_EQ(offerTypeLabel(bare->offerType()), "Неизвестно");
}

TEST(BillboardModel, TheCoverIsTheFirstFileCarryingTheCoverIdAndNeverGuessed) {
    const BillboardPtr ad = Billboard::fromJson(parsed(R"({"id": 5, "coverId": 2,
        "billboardFiles": [{"id": 1, "filename": "a.png"}, {"id": 2, "filename": "b.png"},
                           {"id": 2, "filename": "c.png"}]})"));
    ASSERT_TRUE(ad->hasCover());
    EXPECT_EQ(ad->coverPhoto()->filename, "b.png");
    ad->setCoverId(9);
    EXPECT_TRUE(ad->hasPhotos());
    EXPECT_FALSE(ad->hasCover());
    ad->setBillboardFiles(std::nullopt);
    EXPECT_FALSE(ad->hasPhotos());
    ad->setCoverId(std::nullopt);
    EXPECT_FALSE(ad->coverPhoto());
}

TEST(BillboardModel, AdsCompareByValueAndBadShapesFailTheReading) {
    const char* text = R"({"id": 7, "title": "Диван", "offerType": "ACCEPT", "status": "ACTIVE",
        "category": {"id": 3, "name": "Мебель"}, "city": {"id": 1, "cityName": "Москва"},
        "created": "2024-03-01T09:00:00.000Z", "author": {"userPrincipalName": "a@b"}})";
    const BillboardPtr a = Billboard::fromJson(parsed(text));
    const BillboardPtr b = Billboard::fromJson(parsed(text));
    EXPECT_TRUE(sameBillboard(a, b));
    EXPECT_TRUE(sameBillboard(a, a->clone()));
    b->setCity(City{2, std::nullopt, QStringLiteral("Казань")});
    EXPECT_FALSE(sameBillboard(a, b));
    EXPECT_EQ(a->toJson().at("author").as_object().at("userPrincipalName"), "a@b");
    EXPECT_EQ(a->toJson().at("created"), "2024-03-01T09:00:00.000Z");

    // A list of files that is an object, a title of the wrong type: the reading fails (the
    // repository turns that into its failure text) rather than giving half an ad.
    for (const char* bad : {R"({"id": 1, "billboardFiles": {"id": 3}})", R"({"id": 1, "title": 5})",
                            R"({"id": "x"})"})
        EXPECT_THROW(Billboard::fromJson(parsed(bad)), json::ReadError) << bad;
    const bj::value reply = bj::parse(R"({"success": true, "data": [{"id": 1, "billboardFiles": {}}]})");
    EXPECT_THROW(BillboardsResponse::fromJson(&reply), json::ReadError);

    // Markup in a long title is only text.
    bj::object longTitle = parsed(R"({"id": 2})");
    const std::string title = "<b>" + std::string(5000, 'x') + "</b>";
    longTitle["title"] = title;
    EXPECT_EQ(Billboard::fromJson(longTitle)->title().toStdString(), title);
}

TEST(BillboardModel, TheRoutesIdIsANumberOrMinusOne) {
    EXPECT_EQ(billboardIdFromRouterParams(QStringLiteral("42")), 42);
    for (const char* bad : {"abc", "", "4x", "1.5"})
        EXPECT_EQ(billboardIdFromRouterParams(QString::fromUtf8(bad)), -1) << bad;
}

TEST(BillboardModel, RepliesWithoutDataReadAsEmpty) {
    const BillboardsResponse none = BillboardsResponse::fromJson(nullptr);
    EXPECT_TRUE(none.success);
    EXPECT_TRUE(none.data.isEmpty());
    const bj::value empty = bj::parse(R"({"success": true, "total": 4})");
    EXPECT_TRUE(BillboardsResponse::fromJson(&empty).data.isEmpty());
    EXPECT_EQ(BillboardsResponse::fromJson(&empty).total, 4);
    EXPECT_FALSE(BillboardResponse::fromJson(&empty).data);
}

TEST(BillboardFilterJson, EachKindWritesItsKeysInOrder) {
    City city{7, std::nullopt, QStringLiteral("  Тверь ")};
    BillboardCategory category{3, 1, QStringLiteral("Мебель"), std::nullopt};
    BillboardFilter bad = BillboardFilter::byCategory(category);
    bad.value = QStringLiteral("x");
    struct Case {
        BillboardFilter filter;
        const char* json;
        const char* label;
    };
    const Case cases[] = {
        {BillboardFilter::byStatus(), R"({"key":"status","operator":"EQUAL","fieldType":"ENUM_STATUS","value":"ACTIVE"})", ""},
        {BillboardFilter::bySearch(QStringLiteral("диван")), R"({"key":"title","operator":"LIKE","fieldType":"STRING","value":"диван"})", ""},
        {BillboardFilter::byType(OfferType::accept), R"({"key":"offerType","operator":"EQUAL","fieldType":"ENUM_OFFER","value":"ACCEPT"})", "Приму"},
        {BillboardFilter::byCity(city), R"({"key":"cityId","operator":"EQUAL","fieldType":"LONG","value":"7"})", "Тверь"},
        {BillboardFilter::byCategory(category), R"({"key":"category","operator":"EQUAL","fieldType":"LONG","value":"3"})", "Мебель"},
        {BillboardFilter::byListCategory({BillboardFilter::byCategory(category), bad}), R"({"key":"category","operator":"IN","fieldType":"LONG","values":[3,-1]})", ""},
        {BillboardFilter::byListStatus({QStringLiteral("ACTIVE"), QStringLiteral("MODERATION")}), R"({"key":"status","operator":"IN","fieldType":"ENUM_STATUS","values":["ACTIVE","MODERATION"]})", ""},
        {BillboardFilter::byUser(QString()), R"({"key":"author","operator":"EQUAL","fieldType":"STRING","value":""})", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bj::serialize(c.filter.toJson()), c.json);
        EXPECT_EQ(c.filter.label.toStdString(), c.label);
    }
    BillboardFilter bare;
    bare.value.reset();
    EXPECT_EQ(bj::serialize(bare.toJson()), R"({"key":"status","operator":"EQUAL","fieldType":"ENUM_STATUS"})");
    // Equal over all fields, the label included.
    BillboardFilter relabelled = BillboardFilter::byCity(city);
    relabelled.label = QStringLiteral("Другое");
    EXPECT_FALSE(relabelled == BillboardFilter::byCity(city));
}

class InMoscow : public ::testing::Test {
protected:
    void SetUp() override {
        m_old = qgetenv("TZ");
        qputenv("TZ", "Europe/Moscow");
        tzset();
    }
    void TearDown() override {
        if (m_old.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_old);
        tzset();
    }
    QByteArray m_old;
};

TEST_F(InMoscow, ThePublicationPeriodRunsFromTheStartToTheEndDaysLastSlot) {
    const QDateTime start(QDate(2024, 3, 1), QTime(0, 0, 42, 500), Qt::LocalTime);
    const BillboardFilter f = BillboardFilter::byDate(start, QDate(2024, 3, 5));
    EXPECT_EQ(bj::serialize(f.toJson()),
              R"({"key":"created","operator":"BETWEEN","fieldType":"DATE","value":"2024-02-29T21:00:00.000Z","valueTo":"2024-03-05T20:55:00.000Z"})");
    EXPECT_EQ(f.label, "01.03.2024 - 05.03.2024");
}

} // namespace
} // namespace zanth::billboards
