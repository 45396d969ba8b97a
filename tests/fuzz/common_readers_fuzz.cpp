// The common services' readers of outside input, chosen by the first byte (its value modulo 4),
// the rest being the input: 0 the remote configuration, 1 the deployment file, 2 the user
// parameters' settings reply, 3 an access token. A reading may fail only with the readers' own
// error (json::ReadError), and the deployment and token readers never fail; whatever reads must
// write JSON that reads back, to the same JSON once settled.
#include "zanth_common/models/dynamic_config.h"
#include "zanth_common/models/settings_groups/users_settings_groups.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/jwt.h"
#include "zanth_common/utils/json.h"

#include <boost/json/serialize.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace zanth;

namespace {

[[noreturn]] void fail(const char* what, const boost::json::object& a, const boost::json::object& b) {
    std::fprintf(stderr, "%s:\n%s\n%s\n", what, boost::json::serialize(a).c_str(), boost::json::serialize(b).c_str());
    std::abort();
}

void remoteConfiguration(const QByteArray& bytes) {
    const auto value = json::parse(bytes);
    if (!value || !value->is_object())
        return;
    boost::json::object written;
    try {
        written = DynamicConfig::fromJson(value->as_object()).toJson();
    } catch (const json::ReadError&) {
        return;
    }
    // What the program wrote (the configuration it keeps) must read again, and settle.
    try {
        const boost::json::object settled = DynamicConfig::fromJson(written).toJson();
        const boost::json::object again = DynamicConfig::fromJson(settled).toJson();
        if (settled != again)
            fail("the remote configuration's round trip differs", settled, again);
    } catch (const json::ReadError& e) {
        fail(e.what(), written, value->as_object());
    }
}

void deployment(const QByteArray& bytes) {
    const Deployment read = Deployment::fromJson(bytes, QStringLiteral("fuzz"));
    for (const QString& text : {read.value({"environments", "prod", "origin"}), read.value({"backend", "origin"}),
                                read.value({"origin"})}) {
        QString why;
        (void)Deployment::parseOrigin(text, &why);
    }
    (void)read.texts({"loginDomains"});
    (void)read.flag({"debug"});
    (void)Deployment::isSwitchboardNumber(read.value({"basePhoneNumber"}));
    (void)Deployment::parseOrigin(QString::fromUtf8(bytes));
}

void settingsReply(const QByteArray& bytes) {
    const auto value = json::parse(bytes);
    if (!value)
        return;
    boost::json::object written;
    try {
        const UsersSettingsGroupsResponse reply = UsersSettingsGroupsResponse::fromJson(&*value);
        if (!reply.data)
            return;
        written = reply.data->toJson();
    } catch (const json::ReadError&) {
        return;
    }
    try {
        const boost::json::value first(written);
        const boost::json::object settled = UsersSettingsGroups::fromJson(&first).toJson();
        const boost::json::value second(settled);
        const boost::json::object again = UsersSettingsGroups::fromJson(&second).toJson();
        if (settled != again)
            fail("the settings' round trip differs", settled, again);
    } catch (const json::ReadError& e) {
        fail(e.what(), written, {});
    }
}

void token(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    (void)jwtPayload(text);
    for (const TokenKind kind : {TokenKind::access, TokenKind::refresh}) {
        (void)isTokenValid(text, kind, 1'767'000'000'000);
        (void)isTokenValid(text, kind, 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    switch (data[0] % 4) {
    case 0:
        remoteConfiguration(bytes);
        break;
    case 1:
        deployment(bytes);
        break;
    case 2:
        settingsReply(bytes);
        break;
    default:
        token(bytes);
        break;
    }
    return 0;
}
