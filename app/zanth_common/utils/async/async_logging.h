/*
 * Shares the lcAsync logging category, defined in spawn.cpp, with the async helpers.
 */
#pragma once

#include <QLoggingCategory>

namespace zanth {

Q_DECLARE_LOGGING_CATEGORY(lcAsync)

} // namespace zanth
