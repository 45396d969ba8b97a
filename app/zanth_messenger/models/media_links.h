#pragma once

#include <QUrl>

namespace zanth::messenger {

enum class ThumbnailMethod { crop, scale };

// An "mxc" URI as the homeserver's download link; any other URI as it is.
QUrl getDownloadLink(const QUrl& uri);
// An "mxc" URI as the homeserver's thumbnail link of that size; any other URI as it is.
QUrl getThumbnail(const QUrl& uri, double width, double height,
                  ThumbnailMethod method = ThumbnailMethod::crop);

} // namespace zanth::messenger
