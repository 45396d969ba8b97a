#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>

namespace zanth {

// The one join of the homeserver base address (the back end's address + "/_matrix") and a request
// path ("_matrix/client/..." or "/_matrix/media/..."): the path takes the place of the base's last
// segment, so a back end under a prefix keeps it. The path's own percent-encoding is kept.
QString matrixUrl(const QUrl& baseUri, QStringView path);
// The same in two steps, for a client that keeps the base's part: the address a path is joined
// to, ending in "/", and the join.
QString matrixRoot(const QUrl& baseUri);
QString joinMatrixRoot(const QString& root, QStringView path);

// One path segment percent-encoded as a URI component ("!a:b" -> "%21a%3Ab").
QString pathSegment(QStringView segment);

// A segment that is empty, "." or ".." would change the path itself.
bool isSafeSegment(QStringView segment);

} // namespace zanth
