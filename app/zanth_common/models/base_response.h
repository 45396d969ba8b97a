#pragma once

#include "zanth_common/utils/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace zanth {

struct BaseResponseError {
    QString code;
    QString message;

    static BaseResponseError fromJson(const boost::json::value& json);
    bool operator==(const BaseResponseError&) const = default;
};

// The envelope of every reply of the company's REST services.
struct BaseResponse {
    bool success = true;
    QList<BaseResponseError> errors;

    // An absent document reads as an empty, successful envelope.
    static BaseResponse fromJson(const boost::json::value* json);
    // The envelope keys of any reply model; throws json::ReadError on a wrong shape.
    static void readEnvelope(const boost::json::object& o, BaseResponse& into);
    QString errorMessages() const;
};

// The paged envelope: integers that must be whole numbers.
struct BaseListResponse : BaseResponse {
    std::int64_t page = 0;
    std::int64_t total = 0;
    std::int64_t limit = 0;

    static void readListEnvelope(const boost::json::object& o, BaseListResponse& into);
};

// A plain envelope with "data" kept as JSON, for replies whose models come later.
struct JsonDataResponse : BaseResponse {
    std::optional<boost::json::value> data;
    static JsonDataResponse fromJson(const boost::json::value* json);
};

struct BoolResponse : BaseResponse {
    static BoolResponse fromJson(const boost::json::value* json);
};

enum class AuthMethod { MAIL, SMS };

struct Auth2Factor {
    QString recipient;
    std::optional<QDateTime> canSendNewCodeDate;
    std::int64_t attemptRemain = 0;

    static Auth2Factor fromJson(const boost::json::object& o);
};

struct AuthResponse : BaseResponse {
    std::optional<Auth2Factor> data;
    static AuthResponse fromJson(const boost::json::value* json);
};

struct Sort {
    QString direction;
    QString field;
    boost::json::object toJson() const;
};

struct PageInfo {
    std::int64_t page = 0;
    std::int64_t size = 0;
    std::optional<QList<Sort>> sort;
    boost::json::object toJson() const;
};

using Pagination = PageInfo;

struct ErrorMessage {
    QString code;
    QString message;
};

struct ErrorMessages {
    // Throws json::ReadError when an element is not an object with both texts.
    static QList<ErrorMessage> encodeJsonErrorsString(const boost::json::array& list);
};

} // namespace zanth
