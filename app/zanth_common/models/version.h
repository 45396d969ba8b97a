#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zanth {

// A semantic version: numbers compared in order, a pre-release below its release.
class Version {
public:
    Version() = default;
    Version(int major, int minor, int patch, QStringList preRelease = {}, QString build = {});

    // Empty for a text that is no version; missing minor or patch parts count as 0.
    static std::optional<Version> parse(const QString& text);

    int major() const { return m_major; }
    int minor() const { return m_minor; }
    int patch() const { return m_patch; }
    const QStringList& preRelease() const { return m_preRelease; }
    QString toString() const;

    int compare(const Version& other) const;
    bool operator==(const Version& o) const { return compare(o) == 0; }
    bool operator!=(const Version& o) const { return compare(o) != 0; }
    bool operator<(const Version& o) const { return compare(o) < 0; }
    bool operator<=(const Version& o) const { return compare(o) <= 0; }
    bool operator>(const Version& o) const { return compare(o) > 0; }
    bool operator>=(const Version& o) const { return compare(o) >= 0; }

private:
    int m_major = 0;
    int m_minor = 0;
    int m_patch = 0;
    QStringList m_preRelease;
    QString m_build;
};

} // namespace zanth
