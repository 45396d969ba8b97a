// Reading and writing an offer, its section's picture, the grouping by section and the last day
// of its term in any zone.
#include "zanth_common/utils/json.h"
#include "zanth_promotional_rates/models/cms_promotional_rates.h"
#include "zanth_promotional_rates/stores/promotional_rates_state.h"

#include <gtest/gtest.h>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <ctime>

namespace zanth::promotional_rates {
namespace {

// Parsing throws on malformed text, and as_object throws when the text holds anything but an
// object, so each literal passed in must be a JSON object. The result is returned by value and
// owes nothing to the parsed temporary.
boost::json::object objectOf(const char* text) { return boost::json::parse(text).as_object(); }

// Leaves both attribute pointers unset, which is enough for the picture and grouping tests, since
// those look at the id and the section.
CmsPromotionalRates offer(std::int64_t id, const char* section) {
    CmsPromotionalRates o;
    o.id = id;
    o.section = QString::fromUtf8(section);
    return o;
}

TEST(CmsPromotionalRatesModel, ReadsTheOfferWithOneAttributesObjectAndWritesItBack) {
    // The input carries a contacts list so that its loss can be seen, and a second rate line with
    // a single key to show what missing keys become.
    const auto json = objectOf(R"({"id": 12, "title": "Ипотека", "section": "Ипотека", "type": "PROMOTIONAL_RATES",
        "status": "PUBLISH", "isMainPage": true, "messengerChannelId": "!room:go.lumo.test", "tags": ["a"],
        "publishDate": "2024-05-01T07:00:00Z",
        "additionalAttributes": {"content": "**Текст**", "bankRate": "от 5%", "initialFee": "от 15%",
          "termsRegistration": "Примечание", "offerTerm": "2024-12-31T21:00:00Z", "contacts": [{"login": "x"}],
          "coordinator": "Ольга", "workPhone": "+7 495 555-01-23",
          "items": [{"id": "r1", "buttonBankRate": "Новостройка", "bankRateComment": "При страховании"},
                    {"buttonBankRate": "Вторичное"}]}})");
    const CmsPromotionalRates read = CmsPromotionalRates::fromJson(json);
    ASSERT_TRUE(read.additionalAttributes);
    // Compares the pointers themselves: a change made through one view has to be seen through the
    // other.
    EXPECT_EQ(read.attributes.get(), read.additionalAttributes.get()) << "one object for both views";
    EXPECT_EQ(read.contentType, CmsContentType::promotionalRates);
    EXPECT_EQ(read.publishStatus, CmsPublishStatus::publish);
    EXPECT_TRUE(read.isMainPage);
    EXPECT_EQ(read.messengerChannelId, QStringLiteral("!room:go.lumo.test"));
    const auto& a = *read.additionalAttributes;
    EXPECT_EQ(a.bankRate, QStringLiteral("от 5%"));
    EXPECT_TRUE(a.contacts.isEmpty()) << "offers keep no contact list";
    ASSERT_EQ(a.items.size(), 2);
    EXPECT_EQ(a.items[0].bankRateComment, QStringLiteral("При страховании"));
    // A missing id reads as an empty string, while missing information stays unset.
    EXPECT_EQ(a.items[1].id, QString());
    EXPECT_FALSE(a.items[1].bankRateInformation);
    EXPECT_EQ(a.offerTerm, QDateTime(QDate(2024, 12, 31), QTime(21, 0), Qt::UTC));
    EXPECT_EQ(read.coordinator(), QStringLiteral("Ольга"));
    // The contact list was dropped above, so this answer cannot rest on it; the offer still has
    // its coordinator and work phone.
    EXPECT_TRUE(read.hasContacts());

    boost::json::object written = read.toJson();
    const auto& writtenAttributes = written.at("additionalAttributes").as_object();
    EXPECT_FALSE(writtenAttributes.contains("contacts"));
    EXPECT_EQ(writtenAttributes.at("items").as_array().at(1).as_object().size(), 2u) << "optional keys only when set";
    // The shared writer names the type as a search does, which its reader does not take back.
    EXPECT_EQ(written.at("type"), "offers");
    written["type"] = "PROMOTIONAL_RATES";
    // The second read builds its own attributes object, so the two offers could not be equal if
    // equality compared attribute addresses.
    EXPECT_EQ(CmsPromotionalRates::fromJson(written), read);
}

TEST(CmsPromotionalRatesModel, MalformedOffersAreRefusedAndBadDatesAreNone) {
    // All four texts are valid JSON, so the exception comes from the offer's reader and not from
    // the parser: no id, an id that is a string, a number for a rate line's text, and attributes
    // that are not an object.
    for (const char* text : {R"({"title": "без id"})", R"({"id": "12"})",
                             R"({"id": 1, "additionalAttributes": {"items": [{"buttonBankRate": 5}]}})",
                             R"({"id": 1, "additionalAttributes": "text"})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(CmsPromotionalRates::fromJson(objectOf(text)), json::ReadError);
    }
    // An unknown status or a date in another format does not throw: the status falls back to draft
    // and the date is left unset.
    const auto read = CmsPromotionalRates::fromJson(
        objectOf(R"({"id": 1, "status": "GONE", "additionalAttributes": {"offerTerm": "31.12.2024"}})"));
    EXPECT_EQ(read.publishStatus, CmsPublishStatus::draft);
    ASSERT_TRUE(read.additionalAttributes);
    EXPECT_FALSE(read.additionalAttributes->offerTerm);
    EXPECT_FALSE(read.additionalAttributes->displayOfferTermDate());
    // An id alone makes a readable offer. It has no attributes, and asking for its contacts must
    // cope with that.
    EXPECT_FALSE(CmsPromotionalRates::fromJson(objectOf(R"({"id": 2})")).hasContacts());
}

TEST(CmsPromotionalRatesModel, TheSectionChoosesThePicture) {
    const QString base = QStringLiteral("https://portal.test/storage/api/v1");
    struct Case {
        const char* section;
        const char* url;
    };
    // The name has to match exactly: a lower-case first letter or a trailing space gives the same
    // address without a picture name as an unknown section does.
    for (const Case& c : {Case{"Карты", "/getFile/lumo-cms/offers/cards"},
                          Case{"Премиальное обслуживание", "/getFile/lumo-cms/offers/premium"},
                          Case{"Ипотека", "/getFile/lumo-cms/offers/mortgage"},
                          Case{"Накопительные счета и вклады", "/getFile/lumo-cms/offers/contribution"},
                          Case{"Кредиты", "/getFile/lumo-cms/offers/credit"},
                          Case{"кредиты", "/getFile/lumo-cms/offers/"}, Case{"Кредиты ", "/getFile/lumo-cms/offers/"},
                          Case{"Страхование", "/getFile/lumo-cms/offers/"}}) {
        SCOPED_TRACE(c.section);
        EXPECT_EQ(offer(1, c.section).iconImageUrl(base), base + QString::fromUtf8(c.url));
    }
    // An empty section yields no address at all, unlike an unknown one.
    EXPECT_FALSE(offer(1, "").iconImageUrl(base));
}

TEST(CmsPromotionalRatesModel, TheTermEndsOnItsUtcDayWhateverTheZone) {
    // The zone belongs to the whole process, so the old value is kept to be put back for the tests
    // that follow.
    const QByteArray saved = qgetenv("TZ");
    CmsPromotionalRatesAttributes a;
    a.offerTerm = QDateTime(QDate(2024, 12, 31), QTime(21, 0), Qt::UTC);
    for (const char* zone : {"Asia/Tokyo", "America/New_York", "Europe/Moscow", "UTC"}) {
        SCOPED_TRACE(zone);
        qputenv("TZ", zone);
        // Makes the C library read TZ again; setting the variable alone may leave the former zone
        // in use.
        tzset();
        const auto shown = a.displayOfferTermDate();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->timeSpec(), Qt::LocalTime);
        // 21:00 UTC on 31 December is already 06:00 on 1 January in Tokyo and midnight in Moscow,
        // but still 16:00 on the 31st in New York. The day shown is the UTC one, with 23:59 local
        // time put on it.
        EXPECT_EQ(shown->date(), QDate(2024, 12, 31));
        EXPECT_EQ(shown->time(), QTime(23, 59, 0));
    }
    // A null value means TZ was not set, which differs from set but empty, so it is removed and
    // not written back as empty.
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
}

TEST(PromotionalRatesGrouping, SectionsInTheirFirstOrderTheEmptyOneToo) {
    // Offers 1 and 4 share a section though others stand between them, so grouping cannot rely on
    // neighbours: the result is 1 and 4, then 2, then 3 and 5.
    const auto groups = PromotionalRatesState::group(
        {offer(1, "Карты"), offer(2, "Ипотека"), offer(3, ""), offer(4, "Карты"), offer(5, "")});
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].first, QStringLiteral("Карты"));
    EXPECT_EQ(groups[0].second.size(), 2);
    EXPECT_EQ(groups[0].second[1].id, 4);
    EXPECT_EQ(groups[1].first, QStringLiteral("Ипотека"));
    // Qt treats a null and an empty string as equal, so this holds for either form.
    EXPECT_EQ(groups[2].first, QString());
    EXPECT_EQ(groups[2].second.size(), 2);
    EXPECT_EQ(PromotionalRatesState::group({offer(1, "Ипотека"), offer(2, "Ипотека")}).size(), 1);
    EXPECT_TRUE(PromotionalRatesState::group({}).isEmpty());
}

} // namespace
} // namespace zanth::promotional_rates
