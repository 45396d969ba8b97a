#include "version.h"

#include <QRegularExpression>

#include <algorithm>

namespace zanth {

Version::Version(qint64 major, qint64 minor, qint64 patch, QStringList preRelease, QString build)
    : m_major(major), m_minor(minor), m_patch(patch), m_preRelease(std::move(preRelease)),
      m_build(std::move(build)) {}

std::optional<Version> Version::parse(const QString& text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // No blanks around it and no leading "v": the whole text is the version.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([0-9.]+)(-([0-9A-Za-z\-.]+))?(\+([0-9A-Za-z\-.]+))?$)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Up to three numbers; missing ones are 0, further ones are ignored, an empty one fails.
    const QStringList numbers = match.captured(1).split(QLatin1Char('.'));
    qint64 parts[3] = {0, 0, 0};
    for (qsizetype i = 0; i < std::min<qsizetype>(numbers.size(), 3); ++i) {
        bool ok = false;
        parts[i] = numbers[i].toLongLong(&ok);
        if (!ok)
            return std::nullopt;
    }
    QStringList preRelease;
    if (!match.captured(3).trimmed().isEmpty())
        preRelease = match.captured(3).split(QLatin1Char('.'));
    static const QRegularExpression segmentPattern(QStringLiteral(R"(^[0-9A-Za-z\-]+$)"));
    for (const QString& segment : preRelease) {
        if (segment.trimmed().isEmpty() || !segmentPattern.match(segment).hasMatch())
            return std::nullopt;
    }
    return Version(parts[0], parts[1], parts[2], preRelease, match.captured(5));
}

QString Version::toString() const {
    QString text = QStringLiteral("%1.%2.%3").arg(m_major).arg(m_minor).arg(m_patch);
    if (!m_preRelease.isEmpty())
        text += QLatin1Char('-') + m_preRelease.join(QLatin1Char('.'));
    if (!m_build.isEmpty())
        text += QLatin1Char('+') + m_build;
    return text;
}

namespace {

// A pre-release segment counts as a number when it reads as a real number ("7", "-2", "1e3").
std::optional<double> segmentNumber(const QString& segment) {
    static const QRegularExpression number(QStringLiteral(R"(^-?[0-9]+([eE]-?[0-9]+)?$)"));
    if (!number.match(segment).hasMatch())
        return std::nullopt;
    return segment.toDouble();
}

} // namespace

int Version::compare(const Version& other) const {
    for (const auto& [a, b] :
         {std::pair{m_major, other.m_major}, {m_minor, other.m_minor}, {m_patch, other.m_patch}}) {
        if (a != b)
            return a < b ? -1 : 1;
    }
    // A release ranks above its pre-releases.
    if (m_preRelease.isEmpty())
        return other.m_preRelease.isEmpty() ? 0 : 1;
    if (other.m_preRelease.isEmpty())
        return -1;
    const qsizetype count = std::max(m_preRelease.size(), other.m_preRelease.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (i >= other.m_preRelease.size())
            return 1;
        if (i >= m_preRelease.size())
            return -1;
        const QString& a = m_preRelease[i];
        const QString& b = other.m_preRelease[i];
        if (a == b)
            continue;
        const std::optional<double> aNumber = segmentNumber(a);
        const std::optional<double> bNumber = segmentNumber(b);
        // Equal numbers written differently ("1" and "01") rank the first one lower.
        if (aNumber && bNumber)
            return *aNumber > *bNumber ? 1 : -1;
        if (bNumber)
            return 1;
        if (aNumber)
            return -1;
        return a.compare(b) < 0 ? -1 : 1;
    }
    return 0;
}

} // namespace zanth
