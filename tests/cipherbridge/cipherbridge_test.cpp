#include "../common/run_sync.h"
#include "cipherbridge/cipherbridge_platform.h"
#include "cipherbridge/plugin/cipherbridge_plugin_c_api.h"
#include "engine/engine.h"
#include "engine/method_channel.h"

#include <gtest/gtest.h>

#include <sys/utsname.h>

using namespace cipherbridge;
using engine::EncodableMap;
using engine::EncodableValue;
using engine::MethodReply;
using testing_support::runSync;

namespace {

// The engine with the real plug-in registered under its name, as the host does it.
class CipherbridgeChannel : public ::testing::Test {
protected:
    void SetUp() override {
        CipherbridgePluginCApiRegisterWithRegistrar(
            engine.registrarForPlugin("CipherbridgePluginCApi")->handle());
    }

    MethodReply call(const QString& method, const EncodableValue& arguments = {}) {
        std::optional<MethodReply> reply;
        QEventLoop loop;
        engine::MethodChannel(engine.messenger(), "cipherbridge")
            .invokeMethod(method, arguments, [&](const MethodReply& r) {
                reply = r;
                loop.quit();
            });
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_TRUE(reply.has_value());
        return reply.value_or(MethodReply::error("timeout"));
    }

    engine::Engine engine;
};

QString expectedVersion() {
    utsname info{};
    uname(&info);
    return QStringLiteral("Linux ") + QString::fromLocal8Bit(info.release);
}

} // namespace

TEST_F(CipherbridgeChannel, AnswersOnlyThePlatformVersion) {
    const MethodReply version = call("getPlatformVersion", EncodableMap{{"ignored", 1}});
    ASSERT_EQ(version.kind, MethodReply::Kind::Success);
    EXPECT_EQ(version.value, EncodableValue(expectedVersion()));

    const auto fullCrypt = EncodableMap{{"secret", "s"}, {"iv", "v"}, {"data", QByteArray("x")}};
    for (const auto& [method, args] : std::vector<std::pair<QString, EncodableValue>>{
             {"GetPlatformVersion", {}}, {"getPlatformVersion ", {}}, {"encrypt", fullCrypt}, {"get", {}}}) {
        EXPECT_EQ(call(method, args).kind, MethodReply::Kind::NotImplemented) << method.toStdString();
    }
}

TEST_F(CipherbridgeChannel, ApplicationSideSeesMissingImplementation) {
    MethodChannelCipherbridge platform(engine.messenger());
    EXPECT_THROW(runSync(platform.encrypt(CryptOptions{"s", "v", "d"})), MissingPluginException);
    RequestOptions options;
    options.url = "https://example.invalid/";
    EXPECT_THROW(runSync(platform.get(options)), MissingPluginException);

    // send swallows the channel failure and ends in the invalid-status error.
    HttpRequest request{
        "POST", QUrl("https://example.invalid/"), {{"content-type", "application/json"}}, "{}"};
    EXPECT_THROW(runSync(platform.send(request)), HttpArgumentError);
    request.method = "HEAD";
    EXPECT_THROW(runSync(platform.send(request)), HttpArgumentError);
}

TEST(Cipherbridge, RequestOptionsGoOutWithEveryKey) {
    RequestOptions options;
    options.url = "https://h/x";
    options.requestBody = EncodableMap{{"b", 1}, {"a", "т"}};
    const EncodableValue sent = options.toChannelValue();
    const auto& map = sent.as<EncodableMap>();
    std::vector<QString> keys;
    for (const auto& e : map)
        keys.push_back(e.key.as<QString>());
    EXPECT_EQ(keys, (std::vector<QString>{"url", "headers", "queryParams", "requestBody", "formData",
                                          "mediaType"}));
    EXPECT_EQ(*sent.find("requestBody"), EncodableValue(QStringLiteral(R"({"b":1,"a":"т"})")));
    EXPECT_TRUE(sent.find("headers")->isNull());

    options.requestBody = 5; // a number is no body
    EXPECT_TRUE(options.toChannelValue().find("requestBody")->isNull());
    options.requestBody = QByteArray("raw");
    EXPECT_EQ(*options.toChannelValue().find("requestBody"), EncodableValue(QByteArray("raw")));
}

TEST(Cipherbridge, MapToResponse) {
    const HttpResponse response = mapToResponse(EncodableMap{
        {"statusCode", 201},
        {"headers", EncodableMap{{"Content-Type", "application/json"}, {"X-Count", 3}}},
        {"body", QByteArray("{}")},
    });
    EXPECT_EQ(response.statusCode, 201);
    EXPECT_EQ(response.header("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(response.headers.at(0).first, "content-type");
    EXPECT_EQ(response.header("x-count"), "3");
    EXPECT_EQ(response.body, "{}");

    EXPECT_THROW(mapToResponse({}), VoradaVadiException);
    EXPECT_THROW(mapToResponse(EncodableMap{{"statusCode", "200"}}), HttpArgumentError);
    EXPECT_TRUE(mapToResponse(EncodableMap{{"statusCode", 204}, {"body", "text"}}).body.isEmpty());
}

TEST(Cipherbridge, InstanceAcceptsOnlyImplementationsWithTheToken) {
    struct Impostor : CipherbridgePlatform {
        Impostor() : CipherbridgePlatform(nullptr) {}
        QCoro::Task<HttpResponse> get(RequestOptions) override { co_return HttpResponse{}; }
        QCoro::Task<HttpResponse> post(RequestOptions) override { co_return HttpResponse{}; }
        QCoro::Task<HttpResponse> put(RequestOptions) override { co_return HttpResponse{}; }
        QCoro::Task<HttpResponse> patch(RequestOptions) override { co_return HttpResponse{}; }
        QCoro::Task<HttpResponse> del(RequestOptions) override { co_return HttpResponse{}; }
        QCoro::Task<HttpResponse> send(HttpRequest) override { co_return HttpResponse{}; }
        QCoro::Task<std::optional<QByteArray>> encrypt(CryptOptions) override { co_return std::nullopt; }
        QCoro::Task<std::optional<QByteArray>> decrypt(CryptOptions) override { co_return std::nullopt; }
    };
    EXPECT_THROW(CipherbridgePlatform::setInstance(std::make_shared<Impostor>()), std::invalid_argument);
    engine::BinaryMessenger messenger;
    EXPECT_NO_THROW(
        CipherbridgePlatform::setInstance(std::make_shared<MethodChannelCipherbridge>(&messenger)));
}
