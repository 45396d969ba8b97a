#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace zanth::messenger {

enum class ThumbnailMethod { crop, scale };

// The two parts of an "mxc://<server name>/<media id>" link.
struct MxcLink {
    QString serverName; // a host name, IPv4 address or [IPv6] literal, with an optional port
    QString mediaId;    // letters, digits, "_" and "-"
};
// The link's parts, or nothing for any other URI and for an mxc link whose server name or media id
// lies outside the Matrix grammar: such a link ("mxc://host/../../…") would reach another path of
// the homeserver with the user's token.
std::optional<MxcLink> parseMxcLink(const QUrl& uri);

// An "mxc" URI as the homeserver's download link; any other URI as it is. An mxc link outside the
// grammar gives an empty URL, which no loader requests.
QUrl getDownloadLink(const QUrl& uri);
// An "mxc" URI as the homeserver's thumbnail link of that size; any other URI as it is; an empty URL
// for an mxc link outside the grammar.
QUrl getThumbnail(const QUrl& uri, double width, double height,
                  ThumbnailMethod method = ThumbnailMethod::crop);

} // namespace zanth::messenger
