#pragma once

#include "zanth_common/models/files/storage_file.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <boost/json/object.hpp>

#include <optional>

namespace zanth::claims {

enum class ClaimCommentStatus { check, containsViruses, registered, inWork, completed, rejected, draft, closed };

QString claimCommentStatusCode(ClaimCommentStatus status);
// An unknown code reads as a draft.
ClaimCommentStatus claimCommentStatusFromCode(const QString& code);
// The label of the employee's own comment in the thread.
QString claimCommentStatusLabel(ClaimCommentStatus status);

// One comment of a claim's thread.
struct ClaimComment {
    std::int64_t id = 0;
    bool hasFiles = false;
    bool isDeleted = false;
    bool itsMine = false;
    bool edited = false;
    ClaimCommentStatus status = ClaimCommentStatus::draft;
    QList<StorageFile> fileInfo;
    std::optional<QDateTime> statusUpdated;
    std::optional<QDateTime> itemDate;
    QString text;
    QString author;

    // Throws json::ReadError without an integer id or on a value of the wrong type.
    static ClaimComment fromJson(const boost::json::object& o);
    // Its dates held in `zone`, taken once for a whole reply.
    static ClaimComment fromJson(const boost::json::object& o, const QTimeZone& zone);
    boost::json::object toJson() const;
    bool operator==(const ClaimComment&) const = default;
};

} // namespace zanth::claims
