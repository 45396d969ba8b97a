#pragma once

#include <QString>

#include <exception>

namespace zanth {

// What a caught failure says, for a snack bar or the log; `fallback` for one that says nothing.
inline QString failureText(std::exception_ptr thrown, const QString& fallback) {
    try {
        if (thrown)
            std::rethrow_exception(thrown);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return fallback;
}

} // namespace zanth
