#pragma once

#include <QString>

#include <optional>

namespace zanth::emoji {

// The emoji of a shortcode written without its colons ("thumbsup"), if it is a known one.
std::optional<QString> forShortcode(QStringView name);

// The text with every known ":shortcode:" replaced by its emoji; unknown ones stay as typed.
QString replaceShortcodes(const QString& text);

} // namespace zanth::emoji
