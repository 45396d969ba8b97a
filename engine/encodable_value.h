#pragma once

#include "engine_export.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

namespace engine {

struct EncodableMapEntry;
class EncodableValue;

using EncodableList = std::vector<EncodableValue>;
// Maps keep the order in which their entries were written and read.
using EncodableMap = std::vector<EncodableMapEntry>;

// A value that crosses a channel: null, bool, integer, float, text, bytes, list or map.
class ENGINE_EXPORT EncodableValue {
public:
    using Variant = std::variant<std::monostate, bool, std::int64_t, double, QString, QByteArray,
                                 EncodableList, EncodableMap>;

    EncodableValue() = default;
    EncodableValue(std::nullptr_t) {}
    EncodableValue(bool v) : m_value(v) {}
    EncodableValue(int v) : m_value(std::int64_t{v}) {}
    EncodableValue(std::int64_t v) : m_value(v) {}
    EncodableValue(double v) : m_value(v) {}
    EncodableValue(const char* v) : m_value(QString::fromUtf8(v)) {}
    EncodableValue(QString v) : m_value(std::move(v)) {}
    EncodableValue(QByteArray v) : m_value(std::move(v)) {}
    EncodableValue(EncodableList v);
    EncodableValue(EncodableMap v);

    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }
    template <typename T> bool is() const { return std::holds_alternative<T>(m_value); }
    template <typename T> const T& as() const { return std::get<T>(m_value); }
    template <typename T> const T* getIf() const { return std::get_if<T>(&m_value); }
    const Variant& variant() const { return m_value; }

    // Looks a text key up in a map value; null when this is no map or the key is absent.
    const EncodableValue* find(const QString& key) const;

    bool operator==(const EncodableValue& other) const;
    bool operator!=(const EncodableValue& other) const { return !(*this == other); }

private:
    Variant m_value;
};

struct EncodableMapEntry {
    EncodableValue key;
    EncodableValue value;
    bool operator==(const EncodableMapEntry& other) const { return key == other.key && value == other.value; }
};

inline EncodableValue::EncodableValue(EncodableList v) : m_value(std::move(v)) {}
inline EncodableValue::EncodableValue(EncodableMap v) : m_value(std::move(v)) {}

} // namespace engine
