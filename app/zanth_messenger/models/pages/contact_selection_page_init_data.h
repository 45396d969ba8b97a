#pragma once

#include "zanth_messenger/models/user.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zanth::messenger {

// single: the first tap on a person ends the choice; multi: people are ticked and confirmed.
enum class ContactSelectionMode { single, multi };

// What a flow hands the people picker: its texts, whom to offer, and where the chosen go.
struct ContactSelectionPageInitData {
    std::function<void(const QList<MatrixProfile>&)> onSelect;
    QString title;
    QString buttonText;
    ContactSelectionMode mode = ContactSelectionMode::multi;
    // Not empty: only these people are searched, by name, without a request.
    QList<MatrixProfile> scopeProfiles;
    // Never offered, matched by user id.
    QList<MatrixProfile> excludedProfiles;
    QString searchHint = QStringLiteral("Поиск по ФИО");
    bool canSkip = false;
    std::optional<QString> description;
    bool showSelection = true;
};

} // namespace zanth::messenger
