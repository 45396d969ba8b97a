#pragma once

#include "zanth_common/models/user/zanth_user.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zanth::profile {

struct VCardOrganisation {
    QString name;
    // None: no URL line (the university flavour).
    std::optional<QString> url;
};

// A value escaped as vCard 3.0 asks: the backslash itself first, then commas, semicolons and
// line breaks.
QString escapeVCardValue(const QString& value);

// The employee's contact as a vCard 3.0 text, its lines ended by CR LF, revised at `now`.
QString contactVCard(const ZanthUser& user, const VCardOrganisation& organisation, const QDateTime& now);

} // namespace zanth::profile
