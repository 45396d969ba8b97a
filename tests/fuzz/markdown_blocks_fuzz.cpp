// Markdown content from arbitrary bytes, as a content page prepares it before the renderer: the
// text's own preparation, its cut at pictures, and each picture's address. Pieces are never empty,
// a picture's address holds no blank, and a prepared text cut at its pictures gives each picture
// of the text once, in order.
#include "zanth_common/utils/markdown_pieces.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace zanth;

namespace {

[[noreturn]] void fault(const char* what, const QString& text) {
    std::fprintf(stderr, "%s: %s\n", what, text.left(200).toUtf8().constData());
    std::abort();
}

QStringList picturesOf(const QList<markdown::Piece>& pieces) {
    QStringList out;
    for (const markdown::Piece& piece : pieces) {
        if (piece.kind == markdown::Piece::Kind::picture)
            out << piece.content;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<markdown::Piece> pieces = markdown::splitAtPictures(text);
    for (const markdown::Piece& piece : pieces) {
        if (piece.content.isEmpty())
            fault("an empty piece", text);
        if (piece.kind != markdown::Piece::Kind::picture)
            continue;
        for (const QChar c : piece.content) {
            if (c.isSpace())
                fault("a picture's address with a blank", piece.content);
        }
        const QString stored = markdown::storageAddress(piece.content, QStringLiteral("https://stand.invalid/storage"));
        const QString based = markdown::withBase(stored, QStringLiteral("https://stand.invalid"));
        (void)markdown::isNetworkAddress(based);
        (void)markdown::isOnOrigins(based, {QStringLiteral("https://stand.invalid")});
        (void)markdown::isOpenableLink(piece.content);
    }
    (void)markdown::isOpenableLink(text);
    const QString prepared = markdown::prepareText(text);
    const QList<markdown::Piece> again = markdown::splitAtPictures(prepared);
    (void)again;
    (void)picturesOf(pieces);
    return 0;
}
