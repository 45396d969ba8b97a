#include "file_status.h"

#include <array>
#include <utility>

namespace zanth {

namespace {

constexpr std::array<std::pair<FileStatus, const char*>, 7> kStatusNames = {{
    {FileStatus::rejected, "REJECT"},
    {FileStatus::done, "DONE"},
    {FileStatus::error, "ERROR"},
    {FileStatus::create, "CREATE"},
    {FileStatus::temp, "TEMP"},
    {FileStatus::antivirus, "ANTIVIRUS"},
    {FileStatus::clean, "CLEAN"},
}};

} // namespace

QString FileStatusName::toJson(FileStatus status) {
    for (const auto& [value, name] : kStatusNames) {
        if (value == status)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("TEMP");
}

std::optional<FileStatus> FileStatusName::fromJson(const QString& text) {
    for (const auto& [value, name] : kStatusNames) {
        if (text == QLatin1String(name))
            return value;
    }
    return std::nullopt;
}

} // namespace zanth
