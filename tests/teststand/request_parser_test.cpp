/*
 * Drives RequestParser with raw bytes and checks the requests or error statuses that come out.
 * parseInPieces() does the work: it appends a piece, calls next() until the status leaves
 * NeedMore, then takes a completed request and appends the rest unparsed. Tests that need the
 * parser afterwards pass in their own, because it holds the bytes that follow; parse() uses a
 * fresh one and a single piece. Two parameterized suites repeat a test over piece sizes and over
 * malformed requests.
 */
#include "request_parser.h"

#include <gtest/gtest.h>

#include <string>

using teststand::Request;
using teststand::RequestParser;

namespace {

// The request is filled only when status is Complete, while errorStatus is copied from the parser
// in every case. Empty input leaves status at NeedMore, as next() is never called.
struct Parsed {
    RequestParser::Status status = RequestParser::Status::NeedMore;
    Request request;
    int errorStatus = 0;
};

// Feeds the bytes in pieces of pieceBytes, parsing after each, until a request completes or fails;
// whatever was not fed yet is appended afterwards.
Parsed parseInPieces(const std::string& bytes, std::size_t pieceBytes, RequestParser& parser) {
    Parsed out;
    std::size_t at = 0;
    while (at < bytes.size() && out.status == RequestParser::Status::NeedMore) {
        // substr() shortens the last piece: 11 bytes in pieces of 7 are fed as 7 and 4.
        parser.append(std::string_view(bytes).substr(at, pieceBytes));
        at += pieceBytes;
        out.status = parser.next();
    }
    if (out.status == RequestParser::Status::Complete)
        out.request = parser.takeRequest();
    // After a short last piece "at" lies past the end, where substr() would throw, hence the
    // check. next() is not called here, so the caller decides when to parse what follows.
    if (at < bytes.size())
        parser.append(std::string_view(bytes).substr(at));
    out.errorStatus = parser.errorStatus();
    return out;
}

Parsed parse(const std::string& bytes) {
    RequestParser parser;
    // A piece size must not be 0, or the feeding loop would never advance.
    return parseInPieces(bytes, bytes.size() ? bytes.size() : 1, parser);
}

} // namespace

class RequestParserPieces : public ::testing::TestWithParam<std::size_t> {};

TEST_P(RequestParserPieces, KeepsHeaderOrderAndCaseQueryAndBodyWhateverThePieces) {
    // Content-Length 11 is exactly "hello world", and the second request follows without a gap.
    // Taking one byte too many or too few would spoil its request line.
    const std::string bytes = "POST /api/v1/items?b=2&a=x+y%26z&flag HTTP/1.1\r\n"
                              "Host: 127.0.0.1\r\n"
                              "x-lower: one\r\n"
                              "X-UPPER:   two  \r\n"
                              "X-lower: three\r\n"
                              "Content-Length: 11\r\n"
                              "\r\n"
                              "hello world"
                              "GET /next HTTP/1.1\r\n\r\n";
    RequestParser parser;
    const Parsed parsed = parseInPieces(bytes, GetParam(), parser);
    ASSERT_EQ(parsed.status, RequestParser::Status::Complete);
    const Request& request = parsed.request;
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/v1/items");
    EXPECT_EQ(request.rawQuery, "b=2&a=x+y%26z&flag");
    // Pairs are split at "&" before decoding, so %26 ends up inside the value: "a=x+y%26z" gives
    // "x y&z". A name without "=" gets an empty value.
    const teststand::TextPairs expectedQuery = {{"b", "2"}, {"a", "x y&z"}, {"flag", ""}};
    EXPECT_EQ(request.query, expectedQuery);
    // The two headers that differ only in case stay separate entries, which makes five with Host
    // and Content-Length.
    ASSERT_EQ(request.headers.size(), 5u);
    EXPECT_EQ(request.headers[1].name, "x-lower");
    EXPECT_EQ(request.headers[2].name, "X-UPPER");
    EXPECT_EQ(request.headers[2].value, "two");
    // Lookup ignores case and returns the first match, "one" and not "three".
    EXPECT_EQ(request.header("x-LOWER"), "one");
    EXPECT_EQ(request.body, "hello world");

    // The next request on the connection stays buffered.
    ASSERT_EQ(parser.next(), RequestParser::Status::Complete);
    EXPECT_EQ(parser.takeRequest().path, "/next");
}

// Size 1 cuts inside every token and line break, 7 cuts at uneven places, and 4096 delivers both
// requests in one append.
INSTANTIATE_TEST_SUITE_P(Pieces, RequestParserPieces, ::testing::Values(1, 7, 4096));

// The chunks hold 5, 1 and 6 bytes, the second a single space, and join to the 12 bytes of "hello
// world!". The input also has a capitalized coding name, a chunk extension, a size with leading
// zeros and a trailer, none of which may reach the body.
TEST(RequestParser, AssemblesChunkedBodyWithExtensionsAndTrailers) {
    for (const std::size_t pieceBytes : {std::size_t{1}, std::size_t{5}, std::size_t{1000}}) {
        RequestParser parser;
        const Parsed parsed = parseInPieces("PUT /c HTTP/1.1\r\nTransfer-Encoding: Chunked\r\n\r\n"
                                            "5;name=value\r\nhello\r\n"
                                            "1\r\n \r\n"
                                            "00000006\r\nworld!\r\n"
                                            "0\r\nX-Trailer: t\r\n\r\n",
                                            pieceBytes, parser);
        ASSERT_EQ(parsed.status, RequestParser::Status::Complete) << pieceBytes;
        EXPECT_EQ(parsed.request.body, "hello world!") << pieceBytes;
    }
}

TEST(RequestParser, AsksForContinueOnceWhenTheBodyIsDue) {
    RequestParser parser;
    parser.append("POST /u HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\n");
    // This call reads the head, which is what makes the continue request due. Asking for it clears
    // it, so a server answers it once.
    EXPECT_EQ(parser.next(), RequestParser::Status::NeedMore);
    EXPECT_TRUE(parser.takeContinueRequest());
    EXPECT_FALSE(parser.takeContinueRequest());
    parser.append("abc");
    ASSERT_EQ(parser.next(), RequestParser::Status::Complete);
    EXPECT_EQ(parser.takeRequest().body, "abc");
}

TEST(RequestParser, AcceptsAHeadJustUnderTheLimit) {
    std::string head = "GET /big HTTP/1.1\r\nX-Fill: ";
    // The 4 bytes subtracted are the closing "\r\n\r\n", so the head is exactly kMaxHeadBytes long
    // and must still be accepted.
    head += std::string(RequestParser::kMaxHeadBytes - head.size() - 4, 'a');
    head += "\r\n\r\n";
    ASSERT_EQ(head.size(), RequestParser::kMaxHeadBytes);
    EXPECT_EQ(parse(head).status, RequestParser::Status::Complete);
}

struct BadRequestCase {
    // Also becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string bytes;
    int status;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the type's namespace. It
// prints the short name instead of the raw bytes, which run to 70000 and more.
void PrintTo(const BadRequestCase& value, std::ostream* out) {
    *out << value.name;
}

class RequestParserRejects : public ::testing::TestWithParam<BadRequestCase> {};

// All bytes arrive in one append followed by one next(), so that single call must reach the
// failure. Input that is cut short, such as the endless header line, must fail too instead of
// asking for more.
TEST_P(RequestParserRejects, WithTheRightStatus) {
    const Parsed parsed = parse(GetParam().bytes);
    EXPECT_EQ(parsed.status, RequestParser::Status::Failed);
    EXPECT_EQ(parsed.errorStatus, GetParam().status);
}

// Passes the limit with many ordinary lines and ends properly, so it is the total size that is
// refused, not a single long line.
std::string manyHeaders() {
    std::string head = "GET /x HTTP/1.1\r\n";
    while (head.size() <= RequestParser::kMaxHeadBytes)
        head += "X-Some-Header: some value of moderate length\r\n";
    return head + "\r\n";
}

// Malformed input expects 400, an unknown coding 501 and another HTTP version 505. The limit cases
// sit one byte above 64 MiB: 67108865 in decimal is 4000001 in the hexadecimal of a chunk size.
// The 23-digit length does not fit in 64 bits and must still count as too large, 413, not as
// malformed. In chunk_without_crlf an "X" stands where the line break after "abc" belongs.
INSTANTIATE_TEST_SUITE_P(
    Cases, RequestParserRejects,
    ::testing::Values(
        BadRequestCase{"garbage", "GARBAGE\r\n\r\n", 400},
        BadRequestCase{"no_version", "GET /x\r\n\r\n", 400},
        BadRequestCase{"space_in_target", "GET /a b HTTP/1.1\r\n\r\n", 400},
        BadRequestCase{"not_a_path", "GET x HTTP/1.1\r\n\r\n", 400},
        BadRequestCase{"absolute_form", "GET http://h/x HTTP/1.1\r\n\r\n", 400},
        BadRequestCase{"non_ascii_target", "GET /\xC3\xA9 HTTP/1.1\r\n\r\n", 400},
        BadRequestCase{"bad_method", "G(T /x HTTP/1.1\r\n\r\n", 400},
        BadRequestCase{"http2", "GET /x HTTP/2.0\r\n\r\n", 505},
        BadRequestCase{"header_without_colon", "GET /x HTTP/1.1\r\nNoColon\r\n\r\n", 400},
        BadRequestCase{"space_in_header_name", "GET /x HTTP/1.1\r\nBad Name: v\r\n\r\n", 400},
        BadRequestCase{"folded_header", "GET /x HTTP/1.1\r\nA: b\r\n folded\r\n\r\n", 400},
        BadRequestCase{"control_in_value", "GET /x HTTP/1.1\r\nA: b\x01\r\n\r\n", 400},
        BadRequestCase{"bare_cr", "GET /x HTTP/1.1\r\nA: b\rc\r\n\r\n", 400},
        BadRequestCase{"negative_length", "POST /x HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
        BadRequestCase{"conflicting_lengths",
                       "POST /x HTTP/1.1\r\nContent-Length: 5\r\nContent-Length: 6\r\n\r\n", 400},
        BadRequestCase{"length_and_chunked",
                       "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 3\r\n\r\n", 400},
        BadRequestCase{"unknown_coding", "POST /x HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 501},
        BadRequestCase{"body_over_limit", "POST /x HTTP/1.1\r\nContent-Length: 67108865\r\n\r\n", 413},
        BadRequestCase{"huge_length", "POST /x HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n",
                       413},
        BadRequestCase{"bad_chunk_size", "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
        BadRequestCase{"chunk_over_limit",
                       "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n4000001\r\n", 413},
        BadRequestCase{"chunk_without_crlf",
                       "POST /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcX", 400},
        BadRequestCase{"endless_header_line", "GET /x HTTP/1.1\r\nX: " + std::string(70000, 'a'), 431},
        BadRequestCase{"too_many_headers", manyHeaders(), 431}),
    [](const ::testing::TestParamInfo<BadRequestCase>& info) { return std::string(info.param.name); });
