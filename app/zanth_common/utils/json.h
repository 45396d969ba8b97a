#pragma once

#include <QString>

#include <boost/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace zanth::json {

// A JSON document that does not have the shape a reader expects.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline QString toQString(boost::json::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline boost::json::string fromQString(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    return boost::json::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// Looks a key up without inserting it; null for a missing key or a non-object.
inline const boost::json::value* find(const boost::json::value* object, boost::json::string_view key) {
    if (!object || !object->is_object())
        return nullptr;
    return object->as_object().if_contains(key);
}

inline const boost::json::value* find(const boost::json::object& object, boost::json::string_view key) {
    return object.if_contains(key);
}

inline bool isAbsent(const boost::json::value* v) {
    return !v || v->is_null();
}

// The value's text form: texts as they are, numbers in decimal, bool as
// true/false, null as "null", containers serialised.
QString textForm(const boost::json::value& v);

// Readers: absent or null gives the fallback; a value of another type throws ReadError.
std::optional<QString> optionalString(const boost::json::object& o, boost::json::string_view key);
QString string(const boost::json::object& o, boost::json::string_view key, const QString& fallback = {});
QString requiredString(const boost::json::object& o, boost::json::string_view key);
bool boolean(const boost::json::object& o, boost::json::string_view key, bool fallback);
// Whole numbers only: a fraction or a text throws.
std::int64_t integer(const boost::json::object& o, boost::json::string_view key, std::int64_t fallback);
const boost::json::object* optionalObject(const boost::json::object& o, boost::json::string_view key);
const boost::json::object& requiredObject(const boost::json::object& o, boost::json::string_view key);
const boost::json::array* optionalArray(const boost::json::object& o, boost::json::string_view key);

// Parses a text; empty when it is no JSON.
std::optional<boost::json::value> parse(const QByteArray& bytes);
QString serialize(const boost::json::value& v);

} // namespace zanth::json
