#pragma once

#include <QProperty>

#include <exception>

namespace zanth::messenger {

// Writes made while it lives reach observers as one change, when the outermost group ends.
// Ending a group evaluates bindings and notifiers, which may throw: that passes on, unless
// the group ends because of another exception, which then wins.
class UpdateGroup {
public:
    UpdateGroup() : m_exceptions(std::uncaught_exceptions()) { Qt::beginPropertyUpdateGroup(); }
    ~UpdateGroup() noexcept(false) {
        if (std::uncaught_exceptions() > m_exceptions) {
            try {
                Qt::endPropertyUpdateGroup();
            } catch (...) {
            }
            return;
        }
        Qt::endPropertyUpdateGroup();
    }
    UpdateGroup(const UpdateGroup&) = delete;
    UpdateGroup& operator=(const UpdateGroup&) = delete;

private:
    int m_exceptions;
};

} // namespace zanth::messenger
