#include "message_paint.h"

#include "zanth_common/ui/primitives/text_style.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_messenger/models/timeline.h"

#include <cmath>

namespace zanth::messenger {

namespace {

QFont fontOf(double size, int weight) {
    TextStyle style;
    style.family = ZanthTheme::light().app().fontFamily;
    style.sizePx = size;
    style.weight = weight;
    return style.font();
}

} // namespace

QFont messageFont(MessengerScale scale, int weight) {
    return fontOf(messageContentStyle(scale).size, weight);
}

double contentLineHeight(MessengerScale scale) {
    const MessageTextStyle style = messageContentStyle(scale);
    return std::round(style.size * style.height);
}

QFont secondaryFont(MessengerScale scale, int weight) {
    return fontOf(messageSecondaryStyle(scale, true).size, weight);
}

QColor secondaryColour(bool dark) {
    return QColor::fromRgba(dark ? 0xFFBDBDBD : 0xFF7D7E7F);
}

QFont metaFont() {
    return fontOf(12, 400);
}

QColor metaColour(bool dark) {
    return QColor::fromRgba(dark ? 0xFFBDBDBD : 0xFF969696);
}

} // namespace zanth::messenger
