#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// The parts of markdown content the app handles itself, around the renderer: where the text is cut
// at its pictures, where a picture's address points, and the text's own preparation.
namespace zanth::markdown {

// A run of markdown text, or one picture given by its address as written.
struct Piece {
    enum class Kind { text, picture };
    Piece() = default;
    Piece(Kind kind, QString content, QString alt = {})
        : kind(kind), content(std::move(content)), alt(std::move(alt)) {}

    Kind kind = Kind::text;
    QString content;
    // A picture's bracketed text: what a screen reader calls it.
    QString alt;
    bool operator==(const Piece&) const = default;
};

// Cut at every "![alt](address)" (the address without blanks or ")"); text between pictures keeps
// its markdown. Unclosed brackets stay text.
QList<Piece> splitAtPictures(const QString& markdown);

// An address with a path segment "getFile" points at the back end's file storage under its last
// segment, whatever its host, path prefix or query; any other address is returned as given.
QString storageAddress(const QString& address, const QString& storageBase);
// A relative address (no scheme) gets the base in front; an absolute one is left alone.
QString withBase(const QString& address, const QString& base);
// Only http(s) addresses with a host are loaded from the network.
bool isNetworkAddress(const QString& address);

// Whether the address lies on one of the origins: the same scheme, host and port (the scheme's
// default port when none is written).
bool isOnOrigins(const QString& address, const QStringList& origins);
// The links content of the back end may open: the web, mail, phone and the program's own paths
// ("/services/..."); any other scheme, and a host without a scheme, does nothing.
bool isOpenableLink(const QString& target);

// Known ":shortcodes:" become their emoji and single line breaks inside a paragraph become line
// breaks; fenced code stays as written.
QString prepareText(const QString& markdown);

} // namespace zanth::markdown
