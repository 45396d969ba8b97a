#include "zanth_common/services/settings/jwt.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

using zanth::isTokenValid;
using zanth::TokenKind;

namespace {

constexpr qint64 kNowS = 1'700'000'000;
constexpr qint64 kNowMs = kNowS * 1000;

QString jwt(const QByteArray& payloadJson) {
    const QByteArray payload =
        payloadJson.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QStringLiteral("eyJhbGciOiJSUzI1NiJ9.") + QString::fromLatin1(payload) + QStringLiteral(".c2ln");
}

QString withExp(const QByteArray& exp) {
    return jwt("{\"sub\":\"u\",\"exp\":" + exp + "}");
}

QString withIat(qint64 iat, qint64 exp) {
    return jwt("{\"iat\":" + QByteArray::number(iat) + ",\"exp\":" + QByteArray::number(exp) + "}");
}

struct TokenCase {
    const char* name;
    QString token;
    TokenKind kind;
    bool valid;
    qint64 nowMs = kNowMs;

    friend void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.name; }
};

class TokenValidity : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenValidity, FollowsTheWholeMinuteRule) {
    const TokenCase& c = GetParam();
    EXPECT_EQ(isTokenValid(c.token, c.kind, c.nowMs), c.valid) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TokenValidity,
    ::testing::Values(
        TokenCase{"59s", withExp(QByteArray::number(kNowS + 59)), TokenKind::access, false},
        TokenCase{"60s", withExp(QByteArray::number(kNowS + 60)), TokenKind::access, true},
        TokenCase{"59_5s", withExp(QByteArray::number(kNowS + 60)), TokenKind::access, false, kNowMs + 500},
        TokenCase{"refresh60s", withExp(QByteArray::number(kNowS + 60)), TokenKind::refresh, true},
        TokenCase{"refresh59s", withExp(QByteArray::number(kNowS + 59)), TokenKind::refresh, false},
        TokenCase{"expired", withExp(QByteArray::number(kNowS - 3600)), TokenKind::access, false},
        TokenCase{"expiredRefresh", withExp(QByteArray::number(kNowS - 3600)), TokenKind::refresh, false},
        TokenCase{"accessExp0", withExp("0"), TokenKind::access, false},
        TokenCase{"refreshExp0", withExp("0"), TokenKind::refresh, true},
        TokenCase{"refreshExp0Text", withExp("\"0\""), TokenKind::refresh, true},
        TokenCase{"expAsText", withExp('"' + QByteArray::number(kNowS + 3600) + '"'), TokenKind::access,
                  true},
        TokenCase{"expFraction", withExp(QByteArray::number(kNowS + 3600) + ".5"), TokenKind::access, false},
        TokenCase{"expHuge", withExp("18446744073709551615"), TokenKind::access, true},
        TokenCase{"noExp", jwt("{\"sub\":\"u\"}"), TokenKind::access, false},
        TokenCase{"noExpRefresh", jwt("{\"sub\":\"u\"}"), TokenKind::refresh, false},
        TokenCase{"payloadNotJson", jwt("not json"), TokenKind::access, false},
        TokenCase{"payloadArray", jwt("[1]"), TokenKind::refresh, false},
        TokenCase{"twoParts", QStringLiteral("abc.def"), TokenKind::access, false},
        TokenCase{"fourParts", withExp(QByteArray::number(kNowS + 3600)) + QStringLiteral(".x"),
                  TokenKind::access, false},
        TokenCase{"notBase64", QStringLiteral("a.!!!.c"), TokenKind::refresh, false},
        TokenCase{"empty", QString(), TokenKind::refresh, false},
        // A short life: the margin is half of it, so a 40 s token is usable for its first 20 s.
        TokenCase{"shortLife21sLeft", withIat(kNowS - 19, kNowS + 21), TokenKind::access, true},
        TokenCase{"shortLife19sLeft", withIat(kNowS - 21, kNowS + 19), TokenKind::access, false},
        TokenCase{"longLife59sLeft", withIat(kNowS - 600, kNowS + 59), TokenKind::access, false}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST(TokenValidity, ARepeatedTokenIsJudgedAtEachTimeAskedAmongOthers) {
    const QString access = withExp(QByteArray::number(kNowS + 120));
    const QString refresh = withExp(QByteArray::number(kNowS + 3600));
    const QString other = withExp(QByteArray::number(kNowS - 1));
    // Three tokens in turn, each asked about before and after its own minute runs out.
    for (int round = 0; round < 3; ++round) {
        EXPECT_TRUE(isTokenValid(access, TokenKind::access, kNowMs));
        EXPECT_FALSE(isTokenValid(access, TokenKind::access, kNowMs + 61'000));
        EXPECT_TRUE(isTokenValid(refresh, TokenKind::refresh, kNowMs + 61'000));
        EXPECT_FALSE(isTokenValid(refresh, TokenKind::refresh, kNowMs + 3'541'000));
        EXPECT_FALSE(isTokenValid(other, TokenKind::access, kNowMs));
        EXPECT_FALSE(isTokenValid(QString(), TokenKind::access, kNowMs));
    }
}

TEST(JwtPayload, DecodesUnpaddedBase64Url) {
    // "?>" encodes to "Pz4" in base64url, which needs both the URL alphabet and padding.
    const auto payload = zanth::jwtPayload(jwt("{\"k\":\"?>?\"}"));
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->at("k").as_string(), "?>?");
}

} // namespace
