#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zanth {

// A semantic version: numbers compared in order, a pre-release below its release.
class Version {
public:
    Version() = default;
    Version(qint64 major, qint64 minor, qint64 patch, QStringList preRelease = {}, QString build = {});

    // Empty for a text that is no version. "1" is 1.0.0 and "1.2.3.4" is 1.2.3; the text has
    // no blanks around it and no prefix.
    static std::optional<Version> parse(const QString& text);

    qint64 major() const { return m_major; }
    qint64 minor() const { return m_minor; }
    qint64 patch() const { return m_patch; }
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
    qint64 m_major = 0;
    qint64 m_minor = 0;
    qint64 m_patch = 0;
    QStringList m_preRelease;
    QString m_build;
};

} // namespace zanth
