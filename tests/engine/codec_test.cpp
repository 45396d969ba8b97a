/*
 * Checks the standard codec in both directions: values, method calls and replies are encoded and
 * decoded back, and hand-written bytes pin the layout and the refusals. Decoding a message or a
 * call gives an optional that is empty for bad input, while decoding a reply gives a kind for
 * whatever bytes come.
 */
#include "engine/standard_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

namespace {

// Values chosen at the edges where an encoding may change form: both ends of the 32-bit range and
// integers beyond it, and texts of 300 and 70000 characters, whose sizes no longer fit in one and
// two bytes. The empty and nested containers cover recursion.
std::vector<EncodableValue> sampleValues() {
    return {
        EncodableValue(),
        EncodableValue(true),
        EncodableValue(false),
        EncodableValue(0),
        EncodableValue(-1),
        EncodableValue(std::int64_t{std::numeric_limits<std::int32_t>::max()}),
        EncodableValue(std::int64_t{std::numeric_limits<std::int32_t>::min()}),
        EncodableValue(std::int64_t{1} << 40),
        EncodableValue(std::numeric_limits<std::int64_t>::min()),
        EncodableValue(0.5),
        EncodableValue(-1e300),
        EncodableValue(std::numeric_limits<double>::quiet_NaN()),
        EncodableValue(QString()),
        EncodableValue(QStringLiteral("Привет, мир 👋")),
        EncodableValue(QString(300, QLatin1Char('x'))),   // two-byte size
        EncodableValue(QString(70000, QLatin1Char('y'))), // four-byte size
        EncodableValue(QByteArray("\x00\x01\xff", 3)),
        EncodableValue(EncodableList{}),
        EncodableValue(EncodableList{1, "a", EncodableList{2.5, nullptr}}),
        EncodableValue(EncodableMap{{"b", 1}, {"a", 2}, {3, EncodableMap{{"x", QByteArray("y")}}}}),
    };
}

} // namespace

TEST(StandardCodec, RoundTripsEveryKindOfValue) {
    for (const EncodableValue& value : sampleValues()) {
        const QByteArray bytes = StandardMessageCodec::encode(value);
        const auto decoded = StandardMessageCodec::decode(bytes);
        // Stops at the first sample that does not decode, because the next line dereferences the
        // result; the hex dump tells which one it was.
        ASSERT_TRUE(decoded.has_value()) << bytes.toHex().toStdString();
        // For the NaN sample this holds only if EncodableValue compares two NaNs as equal, which
        // plain doubles do not.
        EXPECT_EQ(*decoded, value) << bytes.toHex().toStdString();
    }
}

TEST(StandardCodec, KeepsMapOrderAndAlignsFloats) {
    const auto decoded = StandardMessageCodec::decode(
        StandardMessageCodec::encode(EncodableMap{{"z", 1}, {"a", 2}, {"m", 3}}));
    ASSERT_TRUE(decoded);
    const auto& map = decoded->as<EncodableMap>();
    ASSERT_EQ(map.size(), 3u);
    // The keys are out of alphabetical order on purpose: a sorting map would give "a" first and
    // "z" last.
    EXPECT_EQ(map[0].key.as<QString>(), "z");
    EXPECT_EQ(map[2].key.as<QString>(), "m");

    // A float inside a list starts on an 8-byte boundary of the message.
    const QByteArray bytes = StandardMessageCodec::encode(EncodableList{1.0});
    // List tag, size and float tag take 3 bytes, 5 bytes of padding lead to offset 8, and the
    // double takes 8 more: 16 in all.
    EXPECT_EQ(bytes.size(), 16);
    EXPECT_EQ(bytes.toHex().left(6), "0c0106");
}

TEST(StandardCodec, RejectsBrokenMessages) {
    const QByteArray valid = StandardMessageCodec::encode(EncodableMap{{"k", EncodableList{1, "two"}}});
    // Lengths are passed explicitly because a literal is otherwise cut at its first zero byte. The
    // text "ab" stands in a literal of its own, since a hex escape would take both letters as
    // further digits. In the nesting case the 0x0c bytes read by turns as a list tag and a size of
    // 12, which makes 500 levels.
    const std::vector<QByteArray> broken = {
        QByteArray(),          // nothing at all
        QByteArray("\x63", 1), // unknown tag
        QByteArray("\x07\x05"
                   "ab",
                   4),                             // text shorter than its size
        QByteArray("\x07\x02\xc3\x28", 4),         // invalid UTF-8
        QByteArray("\x0c\xff\xff\xff\xff\x7f", 6), // list claims 2^32-1 elements
        QByteArray("\x04\x01\x02", 3),             // truncated integer
        valid + QByteArray("\x00", 1),             // trailing bytes
        valid.left(valid.size() - 1),              // truncated
        QByteArray(1000, '\x0c').append('\x01'),   // nesting too deep
    };
    // EXPECT rather than ASSERT, so one accepted message does not hide the others; 16 bytes are
    // enough to tell the cases apart in the output.
    for (const QByteArray& bytes : broken)
        EXPECT_FALSE(StandardMessageCodec::decode(bytes).has_value()) << bytes.left(16).toHex().toStdString();
}

TEST(StandardMethodCodec, CallsAndRepliesRoundTrip) {
    const MethodCall call{QStringLiteral("encrypt"), EncodableMap{{"data", QByteArray("abc")}}};
    const auto decoded = StandardMethodCodec::decodeMethodCall(StandardMethodCodec::encodeMethodCall(call));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->method, call.method);
    EXPECT_EQ(decoded->arguments, call.arguments);

    auto ok = StandardMethodCodec::decodeReply(StandardMethodCodec::encodeSuccess("done"));
    EXPECT_EQ(ok.kind, MethodReply::Kind::Success);
    EXPECT_EQ(ok.value, EncodableValue("done"));

    // Code, message and details must each come back in its own field, the details as a value and
    // not as text.
    auto err = StandardMethodCodec::decodeReply(StandardMethodCodec::encodeError("E1", "bad", 7));
    EXPECT_EQ(err.kind, MethodReply::Kind::Error);
    EXPECT_EQ(err.errorCode, "E1");
    EXPECT_EQ(err.errorMessage, "bad");
    EXPECT_EQ(err.errorDetails, EncodableValue(7));

    // An empty reply is how a missing handler shows itself, whereas a reply with an unknown first
    // byte is an error and must not pass for one.
    EXPECT_EQ(StandardMethodCodec::decodeReply({}).kind, MethodReply::Kind::NotImplemented);
    EXPECT_EQ(StandardMethodCodec::decodeReply(QByteArray("\x05", 1)).kind, MethodReply::Kind::Error);

    // A method name that is no text is no method call.
    EXPECT_FALSE(StandardMethodCodec::decodeMethodCall(StandardMessageCodec::encode(1) +
                                                       StandardMessageCodec::encode(nullptr)));
}
