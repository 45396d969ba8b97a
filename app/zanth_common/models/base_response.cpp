/*
 * Turns parsed JSON replies of the REST services into models, and turns sort and page parameters
 * into JSON for requests. The reply readers fill the shared envelope through readEnvelope, and
 * those that carry "data" take it from the same object afterwards. A null pointer or a JSON null
 * gives the default, successful response, while a document of another kind that is not an object
 * throws json::ReadError. Because failures travel as exceptions, a caller of a fromJson gets a
 * whole model or none.
 */
#include "base_response.h"

#include "zanth_common/utils/dates.h"

namespace zanth {

BaseResponseError BaseResponseError::fromJson(const boost::json::value& json) {
    if (!json.is_object())
        throw json::ReadError("an element of \"errors\" is not an object");
    const auto& o = json.get_object();
    BaseResponseError error;
    // if_contains gives a null pointer for a missing key, so isAbsent has to be asked before the
    // dereference. Without a code the field stays empty and the error is still kept.
    if (const auto* code = o.if_contains("code"); !json::isAbsent(code))
        error.code = json::textForm(*code);
    error.message = json::string(o, "message");
    json::optionalString(o, "type");
    return error;
}

void BaseResponse::readEnvelope(const boost::json::object& o, BaseResponse& into) {
    // A reply without "success" counts as successful, so one that holds only "data" is not taken
    // for a failure.
    into.success = json::boolean(o, "success", true);
    // append adds to what is there, so a reused `into` would otherwise keep the errors of its
    // previous reply.
    into.errors.clear();
    if (const auto* errors = json::optionalArray(o, "errors")) {
        for (const auto& e : *errors)
            into.errors.append(BaseResponseError::fromJson(e));
    }
}

BaseResponse BaseResponse::fromJson(const boost::json::value* json) {
    BaseResponse response;
    if (json && json->is_object())
        readEnvelope(json->get_object(), response);
    else if (json && !json->is_null())
        throw json::ReadError("the reply is not a JSON object");
    return response;
}

// Every message ends with a newline, the last one too: "a" and "b" give "a\nb\n", and no errors
// give an empty text.
QString BaseResponse::errorMessages() const {
    QString text;
    for (const auto& e : errors)
        text += e.message + QLatin1Char('\n');
    return text;
}

void BaseListResponse::readListEnvelope(const boost::json::object& o, BaseListResponse& into) {
    readEnvelope(o, into);
    into.page = json::integer(o, "page", 0);
    into.total = json::integer(o, "total", 0);
    into.limit = json::integer(o, "limit", 0);
}

JsonDataResponse JsonDataResponse::fromJson(const boost::json::value* json) {
    JsonDataResponse response;
    if (json && json->is_object()) {
        readEnvelope(json->get_object(), response);
        // A null "data" counts as absent, but false, 0 or an empty object is kept. The value is
        // copied, so the response does not depend on the parsed document staying alive.
        if (const auto* data = json->get_object().if_contains("data"); data && !data->is_null())
            response.data = *data;
    } else if (json && !json->is_null()) {
        throw json::ReadError("the reply is not a JSON object");
    }
    return response;
}

BoolResponse BoolResponse::fromJson(const boost::json::value* json) {
    BoolResponse response;
    if (json && json->is_object()) {
        readEnvelope(json->get_object(), response);
        json::boolean(json->get_object(), "done", false);
    } else if (json && !json->is_null()) {
        throw json::ReadError("the reply is not a JSON object");
    }
    return response;
}

Auth2Factor Auth2Factor::fromJson(const boost::json::object& o) {
    Auth2Factor f;
    f.recipient = json::string(o, "recipient");
    json::optionalString(o, "authMethodType");
    // An absent date leaves the field unset, while a value of another type throws instead of
    // passing for no date.
    if (const auto* date = o.if_contains("canSendNewCodeDate"); !json::isAbsent(date)) {
        if (!date->is_string())
            throw json::ReadError("\"canSendNewCodeDate\" is not a text");
        f.canSendNewCodeDate = dates::str2DateTimeLocalNullable(json::toQString(date->get_string()));
    }
    f.attemptRemain = json::integer(o, "attemptRemain", 0);
    return f;
}

AuthResponse AuthResponse::fromJson(const boost::json::value* json) {
    AuthResponse response;
    if (json && json->is_object()) {
        readEnvelope(json->get_object(), response);
        if (const auto* data = json::optionalObject(json->get_object(), "data"))
            response.data = Auth2Factor::fromJson(*data);
    } else if (json && !json->is_null()) {
        throw json::ReadError("the reply is not a JSON object");
    }
    return response;
}

boost::json::object Sort::toJson() const {
    return {{"direction", json::fromQString(direction)}, {"field", json::fromQString(field)}};
}

boost::json::object PageInfo::toJson() const {
    boost::json::object o{{"page", page}, {"size", size}};
    // An unset sort leaves the key out, whereas a set but empty list is written as an empty array.
    if (sort) {
        boost::json::array list;
        for (const auto& s : *sort)
            list.push_back(s.toJson());
        o["sort"] = std::move(list);
    }
    return o;
}

// Reads entries rather than encoding them. One bad entry throws and the messages gathered so far
// are dropped. Unlike BaseResponseError::fromJson, it demands a code in each entry.
QList<ErrorMessage> ErrorMessages::encodeJsonErrorsString(const boost::json::array& list) {
    QList<ErrorMessage> messages;
    for (const auto& element : list) {
        if (!element.is_object())
            throw json::ReadError("an error entry is not an object");
        const auto& o = element.get_object();
        messages.append({json::requiredString(o, "code"), json::requiredString(o, "message")});
    }
    return messages;
}

} // namespace zanth
