#include "version.h"

#include <QRegularExpression>

namespace zanth {

Version::Version(int major, int minor, int patch, QStringList preRelease, QString build)
    : m_major(major), m_minor(minor), m_patch(patch), m_preRelease(std::move(preRelease)),
      m_build(std::move(build)) {}

std::optional<Version> Version::parse(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*v?(\d+)(?:\.(\d+))?(?:\.(\d+))?(?:-([0-9A-Za-z.-]+))?(?:\+([0-9A-Za-z.-]+))?\s*$)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = true;
    const int major = match.captured(1).toInt(&ok);
    if (!ok)
        return std::nullopt;
    const int minor = match.captured(2).isEmpty() ? 0 : match.captured(2).toInt(&ok);
    if (!ok)
        return std::nullopt;
    const int patch = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt(&ok);
    if (!ok)
        return std::nullopt;
    const QStringList pre =
        match.captured(4).isEmpty() ? QStringList() : match.captured(4).split(QLatin1Char('.'));
    return Version(major, minor, patch, pre, match.captured(5));
}

QString Version::toString() const {
    QString text = QStringLiteral("%1.%2.%3").arg(m_major).arg(m_minor).arg(m_patch);
    if (!m_preRelease.isEmpty())
        text += QLatin1Char('-') + m_preRelease.join(QLatin1Char('.'));
    if (!m_build.isEmpty())
        text += QLatin1Char('+') + m_build;
    return text;
}

int Version::compare(const Version& other) const {
    for (const auto& [a, b] :
         {std::pair{m_major, other.m_major}, {m_minor, other.m_minor}, {m_patch, other.m_patch}}) {
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (m_preRelease.isEmpty() || other.m_preRelease.isEmpty()) {
        if (m_preRelease.isEmpty() == other.m_preRelease.isEmpty())
            return 0;
        return m_preRelease.isEmpty() ? 1 : -1;
    }
    for (int i = 0; i < std::min(m_preRelease.size(), other.m_preRelease.size()); ++i) {
        bool aNum = false, bNum = false;
        const qlonglong a = m_preRelease[i].toLongLong(&aNum);
        const qlonglong b = other.m_preRelease[i].toLongLong(&bNum);
        if (aNum && bNum && a != b)
            return a < b ? -1 : 1;
        if (aNum != bNum)
            return aNum ? -1 : 1;
        if (!aNum) {
            const int c = m_preRelease[i].compare(other.m_preRelease[i]);
            if (c != 0)
                return c < 0 ? -1 : 1;
        }
    }
    if (m_preRelease.size() != other.m_preRelease.size())
        return m_preRelease.size() < other.m_preRelease.size() ? -1 : 1;
    return 0;
}

} // namespace zanth
