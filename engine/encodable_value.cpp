#include "encodable_value.h"

#include <cmath>

namespace engine {

const EncodableValue* EncodableValue::find(const QString& key) const {
    const auto* map = getIf<EncodableMap>();
    if (!map)
        return nullptr;
    for (const auto& entry : *map) {
        if (const auto* text = entry.key.getIf<QString>(); text && *text == key)
            return &entry.value;
    }
    return nullptr;
}

bool EncodableValue::operator==(const EncodableValue& other) const {
    // NaN equals NaN here so that a round trip of any value compares equal.
    if (const auto* a = getIf<double>()) {
        const auto* b = other.getIf<double>();
        return b && (*a == *b || (std::isnan(*a) && std::isnan(*b)));
    }
    return m_value == other.m_value;
}

} // namespace engine
