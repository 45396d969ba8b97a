// Reading and writing the material aid information and its kinds of aid.
#include "zanth_common/utils/json.h"
#include "zanth_material_aid/models/cms_material_aid.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

namespace zanth::material_aid {
namespace {

// Takes material aid content from JSON to the model and back, then checks that malformed input
// throws json::ReadError. The first test reads, looks at single fields, writes and reads again,
// expecting an equal value. The literals pass through objectOf, which itself throws when a literal
// is not a JSON object.
boost::json::object objectOf(const char* text) { return boost::json::parse(text).as_object(); }

TEST(CmsMaterialAidModel, ReadsTheKindsAndWritesOnlyTheKeysSet) {
    const auto json = objectOf(R"({"id": 7, "title": "Материальная помощь", "type": "MONEYED_ASSISTANCE",
        "additionalAttributes": {"content": "Текст", "coordinator": "Отдел", "contacts": [{"login": "x"}],
          "items": [{"buttonMoneyedAssistance": "Рождение ребёнка", "buttonLink": "https://web.example.invalid/services",
                     "amountPayment": "**50 000 ₽**", "id": "a1"},
                    {"buttonMoneyedAssistance": "Только название"}]}})");
    const CmsMaterialAidContent read = CmsMaterialAidContent::fromJson(json);
    ASSERT_TRUE(read.additionalAttributes);
    // Both fields must point at one object, not at two equal copies.
    EXPECT_EQ(read.attributes.get(), read.additionalAttributes.get());
    EXPECT_EQ(read.contentType, CmsContentType::moneyedAssistance);
    // An entry with only a login is not kept as a contact, so hasContacts() below holds true with
    // an empty list.
    EXPECT_TRUE(read.additionalAttributes->contacts.isEmpty());
    ASSERT_EQ(read.additionalAttributes->items.size(), 2);
    const auto& only = read.additionalAttributes->items[1];
    EXPECT_EQ(only.buttonMoneyedAssistance, QStringLiteral("Только название"));
    EXPECT_FALSE(only.buttonLink || only.note || only.id || only.buttonName);
    // This compares text, so key order matters: id comes first although the input has it last, and
    // unset fields are left out rather than written as null.
    EXPECT_EQ(boost::json::serialize(read.additionalAttributes->items[0].toJson()),
              R"({"id":"a1","buttonLink":"https://web.example.invalid/services","amountPayment":"**50 000 ₽**","buttonMoneyedAssistance":"Рождение ребёнка"})");
    EXPECT_TRUE(read.hasContacts());

    boost::json::object written = read.toJson();
    EXPECT_FALSE(written.at("additionalAttributes").as_object().contains("contacts"));
    written["type"] = "MONEYED_ASSISTANCE"; // the shared writer names the type as a search does
    EXPECT_EQ(CmsMaterialAidContent::fromJson(written), read);
}

TEST(CmsMaterialAidModel, AMalformedItemIsRefused) {
    // Each text breaks one rule: no id, a fractional id, a number in place of a string, and a
    // string in place of an item object.
    for (const char* text : {R"({"title": "без id"})", R"({"id": 1.5})",
                             R"({"id": 1, "additionalAttributes": {"items": [{"buttonLink": 5}]}})",
                             R"({"id": 1, "additionalAttributes": {"items": ["текст"]}})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(CmsMaterialAidContent::fromJson(objectOf(text)), json::ReadError);
    }
    // An empty attributes object is accepted, in contrast to the inputs above, and simply has no
    // contacts.
    EXPECT_FALSE(CmsMaterialAidContent::fromJson(objectOf(R"({"id": 2, "additionalAttributes": {}})")).hasContacts());
}

} // namespace
} // namespace zanth::material_aid
