// Pictures for the image views, made on request (no token needed, as for any host's pictures).
//
// | route | reply |
// |---|---|
// | `GET /pictures/{width}x{height}.png` | a PNG of that size, 1 to 30000 a side: one colour (query `color`,
// six hex digits, default 42AB44) up to 4 Mpx; above that a 1-bit black picture whose body stays small, a
// decompression bomb (30000x30000 is about 110 KB) |
// | any other name under `/pictures/` | 404 `{"error"}` |
//
// Query items of every picture: `truncate=n` sends only the first n bytes of the body; `padTo=n` fills the
// body with zero bytes after the picture's end up to n bytes (a valid picture in a big body); `type` replaces
// the Content-Type (image/png); `cacheControl` sets a Cache-Control header; `etag` an ETag header. Errors,
// empty bodies and texts come from scripts (`StandScript`).
#include "endpoint_module.h"
#include "stand.h"

#include <QByteArray>
#include <QtEndian>

#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

namespace teststand {

namespace {

constexpr long long kMaxSide = 30000;
constexpr long long kColourPixels = 4LL * 1024 * 1024;

std::uint32_t crc32(const QByteArray& bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray& out, std::uint32_t value) {
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    QByteArray typed(type, 4);
    typed += data;
    out += typed;
    appendBigEndian(out, crc32(typed));
}

// Colour type 2 (RGB) filled with the colour, or colour type 0 at 1 bit for the big ones.
QByteArray png(int width, int height, std::uint32_t rgb) {
    const bool colour = static_cast<long long>(width) * height <= kColourPixels;
    QByteArray header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header.append(char(colour ? 8 : 1));
    header.append(char(colour ? 2 : 0));
    header.append(3, '\0'); // deflate, adaptive filters, no interlace

    const qsizetype rowBytes = colour ? 3LL * width : (width + 7) / 8;
    QByteArray raw;
    raw.reserve((rowBytes + 1) * height);
    QByteArray row(rowBytes + 1, '\0');
    if (colour) {
        for (int x = 0; x < width; ++x) {
            row[1 + 3 * x] = char((rgb >> 16) & 0xFF);
            row[2 + 3 * x] = char((rgb >> 8) & 0xFF);
            row[3 + 3 * x] = char(rgb & 0xFF);
        }
    }
    for (int y = 0; y < height; ++y)
        raw += row;
    // qCompress writes a zlib stream after a four-byte length of its own.
    const QByteArray compressed = qCompress(raw, 9).mid(4);

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    appendChunk(out, "IHDR", header);
    appendChunk(out, "IDAT", compressed);
    appendChunk(out, "IEND", {});
    return out;
}

std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The same picture is asked for again and again (each test's views): made once per run.
const QByteArray& pictureOf(int width, int height, std::uint32_t rgb) {
    static std::mutex lock;
    static std::map<std::tuple<int, int, std::uint32_t>, QByteArray> made;
    const std::lock_guard<std::mutex> guard(lock);
    auto& slot = made[{width, height, rgb}];
    if (slot.isEmpty())
        slot = png(width, height, rgb);
    return slot;
}

Reply picture(const Request& request, Stand&) {
    const std::string name = request.param("name");
    const auto cross = name.find('x');
    const bool shaped =
        name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0 && cross != std::string::npos;
    const auto width = shaped ? number(std::string_view(name).substr(0, cross)) : std::nullopt;
    const auto height =
        shaped ? number(std::string_view(name).substr(cross + 1, name.size() - 4 - cross - 1)) : std::nullopt;
    if (!width || !height || *width < 1 || *height < 1 || *width > kMaxSide || *height > kMaxSide)
        return Reply::error(404, "no picture " + name);
    std::uint32_t rgb = 0x42AB44;
    if (const auto colour = request.queryItem("color")) {
        std::uint32_t parsed = 0;
        const auto [end, error] =
            std::from_chars(colour->data(), colour->data() + colour->size(), parsed, 16);
        if (error != std::errc() || end != colour->data() + colour->size() || colour->size() != 6)
            return Reply::error(400, "color takes six hex digits");
        rgb = parsed;
    }
    std::string body = pictureOf(*width, *height, rgb).toStdString();
    if (const auto truncate = request.queryItem("truncate")) {
        const auto size = number(*truncate);
        if (!size || *size < 0)
            return Reply::error(400, "truncate takes a byte count");
        body.resize(std::min(body.size(), static_cast<std::size_t>(*size)));
    }
    if (const auto padTo = request.queryItem("padTo")) {
        const auto size = number(*padTo);
        if (!size || *size < 0 || *size > 64 * 1024 * 1024)
            return Reply::error(400, "padTo takes a byte count up to 64 MB");
        if (static_cast<std::size_t>(*size) > body.size())
            body.resize(static_cast<std::size_t>(*size), '\0');
    }
    Reply reply = Reply::text(200, std::move(body), request.queryItem("type").value_or("image/png"));
    if (const auto cacheControl = request.queryItem("cacheControl"))
        reply.setHeader("Cache-Control", *cacheControl);
    if (const auto etag = request.queryItem("etag"))
        reply.setHeader("ETag", *etag);
    return reply;
}

void registerRoutes(Stand& stand) {
    stand.route("GET", "/pictures/{name}", &picture);
}

const EndpointModule module("pictures", &registerRoutes);

} // namespace

} // namespace teststand
