#pragma once

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QString>
#include <QStringList>

#include <optional>

// Small readers and writers between Boost.JSON and Qt texts for the repository's requests and replies.
namespace zanth::repository_json {

inline std::string utf8(const QString& text) {
    return text.toStdString();
}

inline QString text(const boost::json::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The member as text; absent when missing or of another type.
inline std::optional<QString> textAt(const boost::json::object& o, std::string_view key) {
    const boost::json::value* v = o.if_contains(key);
    if (!v || !v->is_string())
        return std::nullopt;
    return text(v->get_string());
}

inline boost::json::array array(const QStringList& items) {
    boost::json::array out;
    out.reserve(static_cast<std::size_t>(items.size()));
    for (const QString& item : items)
        out.emplace_back(utf8(item));
    return out;
}

// A list of texts; empty when missing, not a list, or holding anything else.
inline QStringList textList(const boost::json::value* v) {
    QStringList out;
    if (!v || !v->is_array())
        return out;
    for (const auto& item : v->get_array()) {
        if (!item.is_string())
            return {};
        out << text(item.get_string());
    }
    return out;
}

} // namespace zanth::repository_json
