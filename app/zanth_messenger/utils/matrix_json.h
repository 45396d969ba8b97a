#pragma once

#include "zanth_common/utils/json.h"

#include <QString>
#include <QStringList>

#include <boost/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>

// Lenient readers for Matrix JSON: a key whose value has another JSON type reads as absent.
// Numbers go by their JSON kind: a whole number is an int64 (or a uint64 that fits), never 1.0.
namespace zanth::messenger::mj {

inline const boost::json::value* get(const boost::json::object* o, boost::json::string_view key) {
    return o ? o->if_contains(key) : nullptr;
}
inline const boost::json::value* get(const boost::json::object& o, boost::json::string_view key) {
    return o.if_contains(key);
}

inline const boost::json::object* object(const boost::json::value* v) {
    return v && v->is_object() ? &v->get_object() : nullptr;
}
inline const boost::json::array* array(const boost::json::value* v) {
    return v && v->is_array() ? &v->get_array() : nullptr;
}
inline std::optional<QString> string(const boost::json::value* v) {
    if (!v || !v->is_string())
        return std::nullopt;
    return json::toQString(v->get_string());
}
inline std::optional<bool> boolean(const boost::json::value* v) {
    if (!v || !v->is_bool())
        return std::nullopt;
    return v->get_bool();
}
inline std::optional<std::int64_t> integer(const boost::json::value* v) {
    if (!v)
        return std::nullopt;
    if (v->is_int64())
        return v->get_int64();
    if (v->is_uint64() && v->get_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
        return static_cast<std::int64_t>(v->get_uint64());
    return std::nullopt;
}
// Whole numbers and reals alike.
inline std::optional<double> number(const boost::json::value* v) {
    if (!v)
        return std::nullopt;
    if (v->is_double())
        return v->get_double();
    if (v->is_int64())
        return static_cast<double>(v->get_int64());
    if (v->is_uint64())
        return static_cast<double>(v->get_uint64());
    return std::nullopt;
}

template <typename O> const boost::json::object* object(const O& o, boost::json::string_view key) {
    return object(get(o, key));
}
template <typename O> const boost::json::array* array(const O& o, boost::json::string_view key) {
    return array(get(o, key));
}
template <typename O> std::optional<QString> string(const O& o, boost::json::string_view key) {
    return string(get(o, key));
}
template <typename O> std::optional<bool> boolean(const O& o, boost::json::string_view key) {
    return boolean(get(o, key));
}
template <typename O> std::optional<std::int64_t> integer(const O& o, boost::json::string_view key) {
    return integer(get(o, key));
}
template <typename O> std::optional<double> number(const O& o, boost::json::string_view key) {
    return number(get(o, key));
}

// The object at the end of a path of keys; null when a step is missing or not an object.
inline const boost::json::object* path(const boost::json::object* o,
                                       std::initializer_list<boost::json::string_view> keys) {
    for (const auto key : keys) {
        if (!o)
            return nullptr;
        o = object(o->if_contains(key));
    }
    return o;
}

// A list whose every item is a text; absent when the value is not such a list.
inline std::optional<QStringList> stringList(const boost::json::value* v) {
    const auto* list = array(v);
    if (!list)
        return std::nullopt;
    QStringList out;
    out.reserve(static_cast<qsizetype>(list->size()));
    for (const auto& item : *list) {
        if (!item.is_string())
            return std::nullopt;
        out.append(json::toQString(item.get_string()));
    }
    return out;
}

// The texts of a list, skipping items of other types.
inline QStringList stringsOf(const boost::json::value* v) {
    QStringList out;
    if (const auto* list = array(v)) {
        for (const auto& item : *list) {
            if (item.is_string())
                out.append(json::toQString(item.get_string()));
        }
    }
    return out;
}

// The text is one of the names.
inline bool typeIn(const QString& type, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (type == QLatin1String(name))
            return true;
    }
    return false;
}

inline boost::json::string str(const QString& s) {
    return json::fromQString(s);
}

} // namespace zanth::messenger::mj
