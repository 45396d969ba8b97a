#pragma once

#include <boost/json/value.hpp>

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace teststand {

// Seeded files under one folder, served by path; nothing outside that folder is reachable.
class FixtureFiles {
public:
    enum class Outcome {
        Found,
        Missing,
        Rejected, // ".." or "." in the path, or a separator hidden in an escape
        Escapes,  // a link that leads out of the folder
    };
    struct Lookup {
        Outcome outcome = Outcome::Missing;
        QString filePath;
    };

    explicit FixtureFiles(QString dir);

    const QString& dir() const { return dir_; }
    // Segments as splitPath gives them.
    Lookup lookup(const std::vector<std::string>& segments) const;
    // For endpoint modules that seed from files: "matrix/rooms.json".
    std::optional<std::string> read(std::string_view relativePath) const;
    std::optional<boost::json::value> readJson(std::string_view relativePath) const;

    static std::string contentTypeFor(const QString& fileName);

private:
    QString dir_;
};

} // namespace teststand
