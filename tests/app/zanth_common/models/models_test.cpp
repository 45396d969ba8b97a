/*
 * Feeds hand-written JSON and version texts to the shared reply, configuration and version models
 * and checks what they accept, replace with a default or refuse. A wrong JSON type often ends in
 * json::ReadError, but some fields are lenient, such as the sync interval. Replies are read
 * through a pointer to a parsed value, the configuration from an object. The configuration tests
 * start from one full document and change a fresh copy of it for each case.
 */
#include "common/qt_printers.h"
#include "zanth_common/models/base_response.h"
#include "zanth_common/models/dynamic_config.h"
#include "zanth_common/models/load_result.h"
#include "zanth_common/models/version.h"

#include <gtest/gtest.h>

using namespace zanth;

namespace {

// Returns the whole value, since one case has a list at the top level. Keep the result in a
// variable when passing its address, because the reply readers take a pointer.
boost::json::value parsed(const char* text) {
    return boost::json::parse(text);
}

} // namespace

TEST(BaseResponse, ReadsTheEnvelope) {
    // A null pointer, meaning no reply body, counts as success, as does an object without a
    // success key.
    EXPECT_TRUE(BaseResponse::fromJson(nullptr).success);
    const auto empty = parsed("{}");
    EXPECT_TRUE(BaseResponse::fromJson(&empty).success);

    const auto failed = parsed(R"({"success": false})");
    EXPECT_FALSE(BaseResponse::fromJson(&failed).success);
    EXPECT_EQ(BaseResponse::fromJson(&failed).errorMessages(), "");

    const auto coded = parsed(R"({"errors": [{"code": 42}, {"code": null, "message": "b"}]})");
    const BaseResponse r = BaseResponse::fromJson(&coded);
    ASSERT_EQ(r.errors.size(), 2);
    // A numeric code is turned into text, and a null code or a missing message becomes an empty
    // string.
    EXPECT_EQ(r.errors[0].code, "42");
    EXPECT_EQ(r.errors[0].message, "");
    EXPECT_EQ(r.errors[1].code, "");
    // Each message is followed by a line break, an empty one too, so "" and "b" give a break, then
    // "b" and another break.
    EXPECT_EQ(r.errorMessages(), "\nb\n");

    for (const char* bad : {R"({"success": "true"})", R"({"errors": {}})", R"({"errors": [1]})", "[]"}) {
        const auto v = parsed(bad);
        EXPECT_THROW(BaseResponse::fromJson(&v), json::ReadError) << bad;
    }

    BaseListResponse list;
    BaseListResponse::readListEnvelope(parsed(R"({"data": null, "page": null})").get_object(), list);
    // The sum checks three numbers at once: a null page and a missing total and limit read as 0.
    EXPECT_EQ(list.page + list.total + list.limit, 0);
    EXPECT_THROW(BaseListResponse::readListEnvelope(parsed(R"({"page": "2"})").get_object(), list),
                 json::ReadError);
    EXPECT_THROW(BaseListResponse::readListEnvelope(parsed(R"({"total": 1.5})").get_object(), list),
                 json::ReadError);
}

TEST(BaseResponse, SecondFactorAndPagingRecords) {
    const auto reply = parsed(R"({"data": {"recipient": "+7***12", "authMethodType": "PIGEON",
                                  "canSendNewCodeDate": "not a date", "attemptRemain": 2}})");
    const AuthResponse auth = AuthResponse::fromJson(&reply);
    ASSERT_TRUE(auth.data);
    EXPECT_EQ(auth.data->recipient, "+7***12");
    // Text that is no date leaves the field empty, while a number in its place, as below, fails
    // the whole reply.
    EXPECT_FALSE(auth.data->canSendNewCodeDate);
    EXPECT_EQ(auth.data->attemptRemain, 2);
    const auto badDate = parsed(R"({"data": {"canSendNewCodeDate": 5}})");
    EXPECT_THROW(AuthResponse::fromJson(&badDate), json::ReadError);

    EXPECT_EQ(boost::json::serialize(PageInfo{1, 20, {}}.toJson()), R"({"page":1,"size":20})");
    EXPECT_EQ(boost::json::serialize(PageInfo{0, 5, QList<Sort>{{"DESC", "created"}}}.toJson()),
              R"({"page":0,"size":5,"sort":[{"direction":"DESC","field":"created"}]})");

    auto result = LoadResult<int>::success(1);
    result.requestId = "old";
    // An empty argument means keep the present id, not clear it.
    EXPECT_EQ(result.copyWith({}).requestId, "old");
    EXPECT_EQ(result.copyWith(QString("new")).requestId, "new");

    EXPECT_EQ(ErrorMessages::encodeJsonErrorsString(parsed("[]").get_array()).size(), 0);
    // Here an error without a message is refused, although BaseResponse reads the same shape as an
    // empty message.
    EXPECT_THROW(ErrorMessages::encodeJsonErrorsString(parsed(R"([{"code": "A"}])").get_array()),
                 json::ReadError);
}

namespace {

// The null flag, the number 3 as a version and the interval written as text "15" feed the lenient
// readings checked below. Tidying them up would drop those checks.
const char* kConfig = R"({
  "headers": {"headerSystemId": "sys", "headerAppId": "app"},
  "cloud": {"gatewayUrl": "https://gw", "microservices": {"user-service": {"url": "u", "doc": "d", "description": "x"}}},
  "mobile": {
    "apps": {
      "x-matrix": {"rest": {"url": "r", "doc": "d", "description": "x"}, "web": {"url": "w"},
                   "appId": "XA", "systemId": "XS", "description": "tasks"},
      "orgstructure": {"rest": {"url": "r", "doc": "d", "description": "x"}, "web": {"url": "w"},
                       "appId": "OA", "systemId": "OS", "description": "org", "version": "2"}
    },
    "messengerCacheAvailable": null,
    "alert": {"fromVersion": "3.0.0", "toVersion": 3, "message": "Обновитесь"}
  },
  "desktop": {"windows": {"messengerOnly": {"syncInterval": "15", "update": {"version": "4.3.0", "link": "https://x"}}}}
})";

// The text is parsed anew on each call, so one case's change cannot leak into the next.
boost::json::object configWith(const std::function<void(boost::json::object&)>& change) {
    auto doc = boost::json::parse(kConfig).as_object();
    change(doc);
    return doc;
}

} // namespace

TEST(DynamicConfig, ReadsAWholeDocumentOrNothing) {
    const DynamicConfig config = DynamicConfig::fromJson(boost::json::parse(kConfig).as_object());
    // Null reads as true for this flag, while isCryptoAvailable, which is absent, reads as false.
    EXPECT_TRUE(config.mobile().messengerCacheAvailable);
    EXPECT_FALSE(config.mobile().isCryptoAvailable);
    EXPECT_EQ(config.mobile().apps.xMatrix->systemId, "XS");
    EXPECT_FALSE(config.mobile().apps.cms);
    EXPECT_EQ(config.mobile().alert->toVersion, Version(3, 0, 0));
    ASSERT_TRUE(config.desktop() && config.desktop()->messengerOnly);
    EXPECT_EQ(config.desktop()->messengerOnly->syncInterval.count(), 15);
    EXPECT_EQ(config.desktop()->messengerOnly->update->version, Version(4, 3, 0));

    // Written and read back, the document keeps its values.
    const DynamicConfig again = DynamicConfig::fromJson(config.toJson());
    // The round trip is compared field by field, because == on two separately read configurations
    // is false even when their values agree.
    EXPECT_EQ(again.desktop()->messengerOnly->syncInterval.count(), 15);
    EXPECT_EQ(again.mobile().apps.orgstructure->version, "2");
    EXPECT_EQ(config, config);
    EXPECT_FALSE(config == again); // members compare by identity

    // Each change breaks one required part at a different place, and the whole configuration must
    // be refused, not read in part.
    const std::vector<std::pair<const char*, std::function<void(boost::json::object&)>>> broken = {
        {"no mobile", [](auto& d) { d.erase("mobile"); }},
        {"text flag", [](auto& d) { d["mobile"].as_object()["messengerCacheAvailable"] = "false"; }},
        {"x-matrix without systemId",
         [](auto& d) {
             d["mobile"].as_object()["apps"].as_object()["x-matrix"].as_object().erase("systemId");
         }},
        {"no gatewayUrl", [](auto& d) { d["cloud"].as_object().erase("gatewayUrl"); }},
    };
    for (const auto& [name, change] : broken)
        EXPECT_THROW(DynamicConfig::fromJson(configWith(change)), json::ReadError) << name;

    // The interval does not throw on a bad value: 15 is taken as a number or as text, and the
    // other rows give 0 seconds. 15.5 is not rounded to 15.
    const std::vector<std::pair<boost::json::value, int>> intervals = {{15, 15},  {"15", 15},  {"soon", 0},
                                                                       {15.5, 0}, {"15.5", 0}, {nullptr, 0}};
    for (const auto& [value, seconds] : intervals) {
        const auto doc = configWith([&](auto& d) {
            d["desktop"].as_object()["windows"].as_object()["messengerOnly"].as_object()["syncInterval"] =
                value;
        });
        EXPECT_EQ(DynamicConfig::fromJson(doc).desktop()->messengerOnly->syncInterval.count(), seconds)
            << boost::json::serialize(value);
    }
    const auto withoutDesktop = configWith([](auto& d) { d.erase("desktop"); });
    EXPECT_EQ(DynamicConfig::fromJson(withoutDesktop).desktop(), nullptr);
    const auto badVersion =
        configWith([](auto& d) { d["mobile"].as_object()["alert"].as_object()["fromVersion"] = "x.y"; });
    // A version that does not parse is left empty and the rest of the document is still read.
    EXPECT_FALSE(DynamicConfig::fromJson(badVersion).mobile().alert->fromVersion);
}

TEST(Version, ParsesAndOrdersByTheSemanticVersionRules) {
    const struct {
        const char* text;
        std::optional<Version> parsed;
    } readings[] = {
        {"1", Version(1, 0, 0)},
        {"1.2", Version(1, 2, 0)},
        {"1.2.3", Version(1, 2, 3)},
        {"1.2.3.4", Version(1, 2, 3)},
        {"1.2.3.", Version(1, 2, 3)},
        {"007.1.0", Version(7, 1, 0)},
        {"1.2.3-beta.1+abc", Version(1, 2, 3, {"beta", "1"}, "abc")},
        {"1.0.0-x-y", Version(1, 0, 0, {"x-y"})},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"x", std::nullopt},
        {"v1.2.3", std::nullopt},
        {" 1.2.3", std::nullopt},
        {"1.2.3 ", std::nullopt},
        {"1..2", std::nullopt},
        {".1", std::nullopt},
        {"1.", std::nullopt},
        {"-1.0.0", std::nullopt},
        {"1.0.0-", std::nullopt},
        {"1.0.0-a..b", std::nullopt},
        {"1.0.0-.", std::nullopt},
        {"1.0.0+", std::nullopt},
        {"1.0.0+a_b", std::nullopt},
        {"99999999999.0.0", Version(99999999999, 0, 0)},
        {"99999999999999999999.0.0", std::nullopt},
    };
    // Missing numbers count as 0, and a dotted tail after the third is dropped. 99999999999 fits a
    // 64-bit number; twenty nines do not and give no version.
    for (const auto& r : readings) {
        const std::optional<Version> v = Version::parse(r.text);
        EXPECT_EQ(v.has_value(), r.parsed.has_value()) << '"' << r.text << '"';
        if (v && r.parsed) {
            // The texts are compared because compare ignores build metadata, so a lost "+abc"
            // would go unnoticed there.
            EXPECT_EQ(v->toString(), r.parsed->toString()) << r.text;
        }
    }
    EXPECT_EQ(Version::parse("1.2.3-beta.1+abc")->preRelease(), QStringList({"beta", "1"}));
    EXPECT_EQ(Version::parse("1.2.3-beta.1+abc")->toString(), "1.2.3-beta.1+abc");

    const std::vector<std::tuple<const char*, const char*, int>> orders = {
        {"1.2.3", "1.2.3", 0},
        {"1.2.3", "1.2.4", -1},
        {"1.10.0", "1.9.9", 1},
        {"2.0.0", "1.99.99", 1},
        {"1.0.0-alpha", "1.0.0", -1},
        {"1.0.0", "1.0.0-alpha", 1},
        {"1.0.0-alpha", "1.0.0-alpha.1", -1},
        {"1.0.0-alpha.1", "1.0.0-alpha.beta", -1},
        {"1.0.0-beta.11", "1.0.0-beta.2", 1},
        {"1.0.0-alpha.2", "1.0.0-alpha.10", -1},
        {"1.0.0-1", "1.0.0-alpha", -1},
        {"1.0.0-alpha", "1.0.0-1", 1},
        {"1.0.0-beta", "1.0.0-alpha", 1},
        {"1.0.0-B", "1.0.0-a", -1},
        {"1.0.0-1e3", "1.0.0-999", 1},
        {"1.0.0--2", "1.0.0-1", -1},
        // Equal numbers written differently: the first one ranks lower either way round.
        {"1.0.0-01", "1.0.0-1", -1},
        {"1.0.0-1", "1.0.0-01", -1},
        {"1.0.0+a", "1.0.0+b", 0},
        {"4.2.1+13400", "4.2.1", 0},
        {"3", "3.0.0", 0},
    };
    // Within a pre-release, numbers go by value, so 2 comes before 10, and they rank below words.
    // "1e3" counts as a word and so beats 999, while "-2" ranks below 1. Words go by character
    // code, hence "B" before "a", and a list that ends first ranks lower when the rest matches.
    for (const auto& [a, b, order] : orders) {
        const auto va = Version::parse(a), vb = Version::parse(b);
        ASSERT_TRUE(va && vb) << a << " " << b;
        EXPECT_EQ(va->compare(*vb), order) << a << " vs " << b;
    }
}
