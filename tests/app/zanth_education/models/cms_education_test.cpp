// The education's content items read strictly, with their defaults, contacts and date lines.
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
