#pragma once

#include <QProperty>

namespace zanth {

// Writes made while it lives reach observers as one change, when it ends.
class PropertyBatch {
public:
    PropertyBatch() { Qt::beginPropertyUpdateGroup(); }
    ~PropertyBatch() noexcept(false) { Qt::endPropertyUpdateGroup(); }
    PropertyBatch(const PropertyBatch&) = delete;
    PropertyBatch& operator=(const PropertyBatch&) = delete;
};

} // namespace zanth
