#pragma once

#include <QString>

namespace zanth {

// A file the user picked: its local path and the name it is shown and uploaded with.
struct PickedFile {
    QString path;
    QString name;

    // The name is the last segment of the path.
    static PickedFile fromPath(const QString& path);
    bool operator==(const PickedFile&) const = default;
};

// The last segment of a path or address, after its last "/" or "\".
QString lastPathSegment(const QString& path);

} // namespace zanth
