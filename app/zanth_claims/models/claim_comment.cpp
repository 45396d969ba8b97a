#include "claim_comment.h"

#include "claim_json.h"

#include "zanth_common/utils/dates.h"
#include "zanth_common/utils/json.h"

namespace zanth::claims {

namespace {

struct CommentStatusRow {
    ClaimCommentStatus status;
    const char* code;
    const char* label;
};

constexpr CommentStatusRow kRows[] = {
    {ClaimCommentStatus::check, "CHECK", "Идет проверка"},
    {ClaimCommentStatus::containsViruses, "CONTAINS_VIRUSES", "Содержит вирусы"},
    {ClaimCommentStatus::registered, "NEW", "Отправлено"},
    {ClaimCommentStatus::inWork, "IN_WORK", "В работе"},
    {ClaimCommentStatus::completed, "COMPLETED", "Исполнен"},
    {ClaimCommentStatus::rejected, "REJECTED", "Отклонен"},
    {ClaimCommentStatus::draft, "DRAFT", "Не отправлено"},
    {ClaimCommentStatus::closed, "CLOSED", "Закрыт"},
};

} // namespace

QString claimCommentStatusCode(ClaimCommentStatus status) {
    for (const auto& row : kRows) {
        if (row.status == status)
            return QString::fromUtf8(row.code);
    }
    return {};
}

ClaimCommentStatus claimCommentStatusFromCode(const QString& code) {
    for (const auto& row : kRows) {
        if (code == QString::fromUtf8(row.code))
            return row.status;
    }
    return ClaimCommentStatus::draft;
}

QString claimCommentStatusLabel(ClaimCommentStatus status) {
    for (const auto& row : kRows) {
        if (row.status == status)
            return QString::fromUtf8(row.label);
    }
    return {};
}

ClaimComment ClaimComment::fromJson(const boost::json::object& o) {
    return fromJson(o, QTimeZone::systemTimeZone());
}

ClaimComment ClaimComment::fromJson(const boost::json::object& o, const QTimeZone& zone) {
    ClaimComment c;
    c.id = detail::requiredInteger(o, "id");
    c.hasFiles = json::boolean(o, "hasFiles", false);
    c.isDeleted = json::boolean(o, "isDeleted", false);
    c.itsMine = json::boolean(o, "itsMine", false);
    c.edited = json::boolean(o, "edited", false);
    c.status = claimCommentStatusFromCode(json::string(o, "status"));
    c.fileInfo = detail::readFiles(o, "fileInfo");
    c.statusUpdated = detail::optionalDate(o, "statusUpdated", zone);
    c.itemDate = detail::optionalDate(o, "itemDate", zone);
    c.text = json::string(o, "text");
    c.author = json::string(o, "author");
    return c;
}

boost::json::object ClaimComment::toJson() const {
    boost::json::object o;
    o["id"] = id;
    o["hasFiles"] = hasFiles;
    o["isDeleted"] = isDeleted;
    o["itsMine"] = itsMine;
    o["edited"] = edited;
    o["status"] = json::fromQString(claimCommentStatusCode(status));
    o["fileInfo"] = detail::writeFiles(fileInfo);
    if (statusUpdated)
        o["statusUpdated"] = json::fromQString(dates::dateTime2UtcIso8601(*statusUpdated));
    if (itemDate)
        o["itemDate"] = json::fromQString(dates::dateTime2UtcIso8601(*itemDate));
    o["text"] = json::fromQString(text);
    o["author"] = json::fromQString(author);
    return o;
}

} // namespace zanth::claims
