#include "user_filter.h"

namespace zanth {

namespace {
QString flag(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

UserFilter::UserFilter(bool assignable) : canBeAssigned(assignable) {}

boost::json::object UserFilter::toJson() const {
    boost::json::object o{
        {"isMyTeam", isMyTeam.value()},       {"isFavorite", isFavorite.value()},
        {"isRecent", isRecent.value()},       {"canBeAssigned", canBeAssigned.value()},
        {"canBeAuthor", canBeAuthor.value()}, {"searchInput", json::fromQString(searchInput.value())}};
    if (const auto value = project.value())
        o["project"] = json::fromQString(*value);
    return o;
}

QString UserFilter::toString() const {
    const QString separator = QStringLiteral(",\n");
    return QStringLiteral("isMyTeam: ") + flag(isMyTeam) + separator + QStringLiteral("isFavorite: ") +
           flag(isFavorite) + separator + QStringLiteral("isRecent: ") + flag(isRecent) + separator +
           QStringLiteral("canBeAssigned: ") + flag(canBeAssigned) + separator +
           QStringLiteral("canBeAuthor: ") + flag(canBeAuthor) + separator + QStringLiteral("searchInput: ") +
           searchInput.value() + separator + QStringLiteral("project: ") +
           project.value().value_or(QStringLiteral("null"));
}

} // namespace zanth
