#pragma once

#include "zanth_common/utils/json.h"

#include <QProperty>
#include <QString>

#include <optional>

namespace zanth {

// The user filter of the contacts store; every value observable.
class UserFilter {
public:
    explicit UserFilter(bool canBeAssigned);

    QProperty<bool> isMyTeam{false};
    QProperty<bool> isFavorite{false};
    QProperty<bool> isRecent{false};
    QProperty<bool> canBeAssigned{false};
    QProperty<bool> canBeAuthor{false};
    QProperty<QString> searchInput;
    // Never set in this system; written only when present.
    QProperty<std::optional<QString>> project;

    boost::json::object toJson() const;
    QString toString() const;
};

} // namespace zanth
