#pragma once

#include <QString>

namespace zanth::messenger {

// The one shared copy of a text that thousands of events repeat (event types, user ids, room
// ids): equal texts share one allocation instead of holding one each. Safe on any thread; the
// set only grows, by the distinct values an account meets.
QString internedText(const QString& text);

} // namespace zanth::messenger
