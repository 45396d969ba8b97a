/*
 * Resolves a relative path to a regular file under one folder, reads it as text or JSON, and names
 * the content type for a file name. lookup() checks the segments, follows links and compares the
 * real target with the real root. read() opens only what lookup() reports as Found, and readJson()
 * parses what read() returns, so both depend on the same path checks.
 */
#include "fixture_files.h"

#include "route_pattern.h"

#include <boost/json/parse.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace teststand {

FixtureFiles::FixtureFiles(QString dir) : dir_(std::move(dir)) {}

FixtureFiles::Lookup FixtureFiles::lookup(const std::vector<std::string>& segments) const {
    QStringList parts;
    for (const std::string& segment : segments) {
        if (segment == ".." || segment == "." || segment.find('/') != std::string::npos ||
            segment.find('\\') != std::string::npos || segment.find('\0') != std::string::npos)
            return {Outcome::Rejected, {}};
        // The first bad segment decides: an empty one gives Missing even if a later one would have
        // been Rejected.
        if (segment.empty())
            return {Outcome::Missing, {}};
        parts.append(QString::fromStdString(segment));
    }
    // Resolved at each call, so a folder that appears after construction is picked up. A folder
    // that does not exist gives an empty string.
    const QString root = QFileInfo(dir_).canonicalFilePath();
    if (root.isEmpty() || parts.isEmpty())
        return {Outcome::Missing, {}};
    const QFileInfo candidate(root + u'/' + parts.join(u'/'));
    if (!candidate.exists())
        return {Outcome::Missing, {}};
    const QString target = candidate.canonicalFilePath();
    // The slash belongs to the prefix: with root /a/fix, a link to /a/fix2/x passes a bare prefix
    // test but fails this one. Both sides must be canonical, or a root reached through a link
    // would not match.
    if (!target.startsWith(root + u'/'))
        return {Outcome::Escapes, {}};
    if (!QFileInfo(target).isFile())
        return {Outcome::Missing, {}};
    return {Outcome::Found, target};
}

std::optional<std::string> FixtureFiles::read(std::string_view relativePath) const {
    const Lookup found = lookup(splitPath(relativePath));
    if (found.outcome != Outcome::Found)
        return std::nullopt;
    QFile file(found.filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll().toStdString();
}

std::optional<boost::json::value> FixtureFiles::readJson(std::string_view relativePath) const {
    const std::optional<std::string> text = read(relativePath);
    if (!text)
        return std::nullopt;
    boost::system::error_code error;
    boost::json::value value = boost::json::parse(*text, error);
    // The caller cannot tell malformed JSON from an absent file.
    if (error)
        return std::nullopt;
    return value;
}

std::string FixtureFiles::contentTypeFor(const QString& fileName) {
    static const std::pair<const char*, const char*> types[] = {
        {"json", "application/json"},
        {"txt", "text/plain; charset=utf-8"},
        {"html", "text/html; charset=utf-8"},
        {"htm", "text/html; charset=utf-8"},
        {"css", "text/css"},
        {"js", "text/javascript"},
        {"xml", "application/xml"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"svg", "image/svg+xml"},
        {"ico", "image/x-icon"},
        {"pdf", "application/pdf"},
        {"mp3", "audio/mpeg"},
        {"ogg", "audio/ogg"},
        {"m4a", "audio/mp4"},
        {"wav", "audio/wav"},
        {"mp4", "video/mp4"},
        {"zip", "application/zip"},
    };
    // Only the text after the last dot counts: "a.tar.ZIP" gives "zip". A name without a dot has
    // an empty suffix and gets the default.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const auto& [extension, type] : types) {
        if (suffix == QLatin1String(extension))
            return type;
    }
    return "application/octet-stream";
}

} // namespace teststand
