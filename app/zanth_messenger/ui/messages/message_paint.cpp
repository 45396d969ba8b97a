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

QColor cardDividerColour() {
    return QColor::fromRgba(0xFFA6C3F9);
}

QColor accentGreen() {
    return QColor::fromRgba(0xFF42AB44);
}

QColor accentTint() {
    return QColor::fromRgba(0x3342AB44);
}

QColor callRed() {
    return QColor::fromRgba(0xFFF23030);
}

QColor failureGrey() {
    return QColor::fromRgba(0xFF969696);
}

QColor mutedGrey(bool dark) {
    return QColor::fromRgba(dark ? 0xFFF5F5F5 : 0xFF969696);
}

QColor placeholderGrey() {
    return QColor::fromRgba(0xFFBDBDBD);
}

QColor overflowFill() {
    return QColor::fromRgba(0xFFE2E4E5);
}

QColor overflowText() {
    return QColor::fromRgba(0xFF585757);
}

QColor bubbleColour(bool mine, bool dark, const QColor& background) {
    if (!mine)
        return background;
    return QColor::fromRgba(dark ? 0xFF2B5279 : 0xFFDAE7FF);
}

QColor messageTextColour(bool dark) {
    return QColor::fromRgba(dark ? 0xFFF5F5F5 : 0xFF585757);
}

QColor mentionColour(bool dark) {
    return QColor::fromRgba(dark ? 0xFF6DABF3 : 0xFF0038C7);
}

QColor linkColour() {
    return accentGreen();
}

} // namespace zanth::messenger
