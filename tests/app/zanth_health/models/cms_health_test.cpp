// Reading and writing a health office, its recommendations and the picture its category picks.
#include "zanth_common/utils/json.h"
#include "zanth_health/models/cms_health.h"
#include "zanth_health/repository/cms_health_repository.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace zanth::health {
namespace {

boost::json::object objectOf(const char* text) { return boost::json::parse(text).as_object(); }

// The text leaves out the type, and its second item lacks id and content, so one reading covers
// both given values and defaults.
TEST(CmsHealthModel, ReadsTheOfficeAndWritesItBack) {
    const CmsHealth read = CmsHealth::fromJson(objectOf(R"({"id": 7, "title": "Кабинет", "status": "PUBLISH",
        "messengerChannelId": "!room:lumo.test", "isMainPage": true,
        "additionalAttributes": {"content": "## Текст", "category": "Медицинский кабинет",
          "items": [{"id": "1", "title": "Первая помощь", "content": "Позвоните"}, {"title": "Без текста"}]}})"));
    EXPECT_EQ(read.contentType, CmsContentType::health) << "the type defaults to health";
    EXPECT_EQ(read.publishStatus, CmsPublishStatus::publish);
    EXPECT_EQ(read.messengerChannelId, QStringLiteral("!room:lumo.test"));
    EXPECT_TRUE(read.isMainPage);
    ASSERT_TRUE(read.healthAttributes);
    // Both pointers lead to the same object, so the general and the health view of the attributes
    // cannot drift apart.
    EXPECT_EQ(read.attributes.get(), read.healthAttributes.get());
    EXPECT_EQ(read.category(), QStringLiteral("Медицинский кабинет"));
    ASSERT_EQ(read.items().size(), 2);
    // Missing fields of an item become empty strings, in the order id, title, content.
    EXPECT_EQ(read.items()[1], (CmsHealthItem{QString(), QStringLiteral("Без текста"), QString()}));

    const boost::json::object written = read.toJson();
    const auto& attributes = written.at("additionalAttributes").as_object();
    EXPECT_EQ(attributes.at("category"), "Медицинский кабинет");
    // Empty fields are written out, not left out. The comparison is of text, so the order of the
    // keys counts too.
    EXPECT_EQ(boost::json::serialize(attributes.at("items").as_array()[1]),
              R"({"id":"","title":"Без текста","content":""})");
    EXPECT_EQ(written.at("type"), "health");
    EXPECT_EQ(CmsHealth::fromJson(written), read);

    const CmsHealth bare = CmsHealth::fromJson(objectOf(R"({"id": 8})"));
    // Without additionalAttributes the pointer stays null, and category() and items() must still
    // answer with something empty.
    EXPECT_FALSE(bare.healthAttributes);
    EXPECT_TRUE(bare.category().isEmpty());
    EXPECT_TRUE(bare.items().isEmpty());
    EXPECT_EQ(CmsHealth().id, 0);
}

TEST(CmsHealthModel, TheCategoryPicksThePicture) {
    const QString storage = QStringLiteral("https://stand.test/storage/api/v1");
    // The first two categories have a file of their own. Any other non-empty one, such as the
    // dental office, gets the folder's address with no file name, and an empty one gets no address
    // at all.
    const struct {
        const char* category;
        std::optional<QString> url;
    } cases[] = {
        {"Медицинский кабинет", storage + QStringLiteral("/getFile/lumo-cms/health/medcabinet")},
        {"Кабинет психологической поддержки", storage + QStringLiteral("/getFile/lumo-cms/health/psycho")},
        {"Стоматологический кабинет", storage + QStringLiteral("/getFile/lumo-cms/health/")},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category);
        boost::json::object o{{"id", 1}, {"additionalAttributes", {{"category", c.category}}}};
        EXPECT_EQ(CmsHealth::fromJson(o).iconImageUrl(storage), c.url);
    }
    EXPECT_EQ(CmsHealth::fromJson(objectOf(R"({"id": 1})")).iconImageUrl(storage), std::nullopt);
}

TEST(CmsHealthModel, AMalformedItemIsRefused) {
    // Four refusals: no id, a number for a title, a string in place of an item, and an array for a
    // category. A missing optional field gets a default, but a present one of the wrong type
    // throws.
    for (const char* text : {R"({"title": "без id"})", R"({"id": 1, "additionalAttributes": {"items": [{"title": 5}]}})",
                             R"({"id": 1, "additionalAttributes": {"items": ["текст"]}})",
                             R"({"id": 1, "additionalAttributes": {"category": []}})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(CmsHealth::fromJson(objectOf(text)), json::ReadError);
    }
}

TEST(CmsHealthModel, TheSearchAsksTwentyOfTheTypeNewestFirst) {
    // Pages count from 0, so page 1 asks for the second twenty.
    EXPECT_EQ(boost::json::serialize(CmsHealthRepository::searchBody(CmsHealthFilter(), 1)),
              R"({"contentInfo":{"type":"health"},"pageInfo":{"page":1,"size":20,"sort":[{"direction":"DESC","field":"publishDate"}]}})");
}

} // namespace
} // namespace zanth::health
