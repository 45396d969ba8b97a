// The education's content items read strictly, with their defaults, contacts and date lines.
#include "app/zanth_common/utils/frozen_time.h"
#include "zanth_common/utils/dates.h"
#include "zanth_education/models/cms_education.h"
#include "zanth_education/repository/cms_education_repository.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace zanth::education {
namespace {

boost::json::object parse(const char* text) { return boost::json::parse(text).as_object(); }

TEST(EducationItems, DefaultsTypesAndStatusesByModel) {
    const CmsTraining bare = CmsTraining::fromJson(parse(R"({"id": 1})"));
    EXPECT_EQ(bare.contentType, CmsContentType::unknown);
    EXPECT_EQ(bare.summary->objType, UserActionsObjType::unknown);
    const CmsEducation education = CmsEducation::fromJson(parse(R"({"id": 2, "status": "HIDDEN"})"));
    EXPECT_EQ(education.contentType, CmsContentType::education);
    EXPECT_EQ(education.summary->objType, UserActionsObjType::education);
    EXPECT_EQ(education.publishStatus, CmsPublishStatus::draft) << "an unknown status reads as draft";
    EXPECT_TRUE(education.contacts().isEmpty()) << "no attributes, no contacts";
    const CmsTraining internal = CmsTraining::fromJson(parse(R"({"id": 3, "type": "internalTraining"})"));
    EXPECT_EQ(internal.contentType, CmsContentType::internalTraining);
    for (const char* bad : {R"({"title": "без id"})", R"({"id": "7"})", R"({"id": 7, "title": 5})"})
        EXPECT_THROW(CmsTraining::fromJson(parse(bad)), std::exception) << bad;
}

TEST(EducationItems, DateLinesAndContactsOfATraining) {
    const CmsTraining dated = CmsTraining::fromJson(parse(
        R"({"id": 1, "createAt": "2024-03-05T09:00:00Z", "expirationDate": "2026-12-31T12:00:00Z"})"));
    EXPECT_EQ(dated.createdAtString(), QStringLiteral("Дата публикации 5 марта 2024"));
    EXPECT_EQ(dated.expiredDateString(), QStringLiteral("Срок окончания предложения до 31 декабря 2026"));
    const CmsTraining onlyEnd =
        CmsTraining::fromJson(parse(R"({"id": 2, "createAt": "вчера", "expirationDate": "2026-12-31T12:00:00Z"})"));
    EXPECT_FALSE(onlyEnd.createdAtString()) << "a text that is no date gives no publication line";
    EXPECT_TRUE(onlyEnd.expiredDateString());

    struct Case {
        const char* attributes;
        bool hasContacts;
    };
    const Case cases[] = {
        {R"({"mobilePhone": "+7 916 000-10-10"})", true},
        {R"({"workPhone": "12"})", false},
        {R"({"coordinator": "Ольга Смирнова"})", true},
        {R"({"address": "Москва, ул. Примерная, 1"})", true},
        {R"({})", false},
    };
    for (const Case& c : cases) {
        const std::string json = std::string(R"({"id": 3, "additionalAttributes": )") + c.attributes + "}";
        EXPECT_EQ(CmsTraining::fromJson(parse(json.c_str())).hasContacts(), c.hasContacts) << c.attributes;
    }
}

class BerlinTrainings : public testing_support::FrozenTimeTest {
protected:
    void SetUp() override {
        FrozenTimeTest::SetUp();
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
};

// A page of trainings reads its dates through one reading of the system zone, the service's usual
// texts without Qt's parser: the same instants, wall clocks and date lines as a reading as local
// time, on both sides of each change of time, and for the texts of any other shape.
TEST_F(BerlinTrainings, APageReadsItsDatesAsLocalTimeDoes) {
    const char* texts[] = {"2025-03-30T00:59:00.000Z", "2025-03-30T01:00:00Z", "2025-03-29T22:59:59.999Z",
                           "2025-10-26T00:59:00.000Z", "2025-10-26T01:00:00.000Z", "2025-03-30T02:30:00",
                           "2025-03-30T12:00:00+05:00", "2025-10-26", "2025-02-29T10:00:00Z", "2025-03-30T10:00:00.5Z"};
    boost::json::array data;
    for (std::size_t i = 0; i < std::size(texts); ++i)
        data.push_back(boost::json::object{{"id", i + 1}, {"createAt", texts[i]}, {"expirationDate", texts[i]}});
    const boost::json::value json = boost::json::object{{"success", true}, {"total", 10}, {"data", std::move(data)}};
    const CmsTrainingResponse page = CmsTrainingResponse::fromJson(&json);
    ASSERT_EQ(page.data.size(), qsizetype(std::size(texts)));
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        SCOPED_TRACE(texts[i]);
        const CmsTraining& training = page.data[qsizetype(i)];
        const std::optional<QDateTime> expected = dates::str2DateTimeLocalNullable(QString::fromLatin1(texts[i]));
        ASSERT_EQ(training.createdAt.has_value(), expected.has_value());
        if (!expected)
            continue;
        for (const QDateTime& read : {*training.createdAt, *training.expiratedAt}) {
            EXPECT_EQ(read.toMSecsSinceEpoch(), expected->toMSecsSinceEpoch());
            EXPECT_EQ(read.date(), expected->date());
            EXPECT_EQ(read.time(), expected->time());
        }
        EXPECT_EQ(training.createdAtString(), CmsTraining::fromJson(boost::json::object{{"id", 1}, {"createAt", texts[i]}})
                                                  .createdAtString());
    }
}

TEST(EducationItems, TheSearchBodiesAndFailureTexts) {
    EXPECT_EQ(boost::json::serialize(CmsEducationRepository::searchBody(CmsContentType::externalTraining, 100, 1)),
              R"({"contentInfo":{"type":"externalTraining"},"pageInfo":{"size":100,"page":1}})");
    EXPECT_EQ(boost::json::serialize(CmsEducationRepository::searchBody(CmsContentType::education, 2, 0)),
              R"({"contentInfo":{"type":"education"},"pageInfo":{"size":2,"page":0}})");
    EXPECT_EQ(CmsEducationRepository::trainingsFailureText(CmsContentType::externalTraining),
              QStringLiteral("Не удалось загрузить внешнее обучение"));
    for (CmsContentType other : {CmsContentType::internalTraining, CmsContentType::education, CmsContentType::unknown})
        EXPECT_EQ(CmsEducationRepository::trainingsFailureText(other),
                  QStringLiteral("Не удалось загрузить внутреннее обучение"));
}

} // namespace
} // namespace zanth::education
