/*
 * Gives the message views their shared fonts and colours and draws the time line. Fonts pass
 * through fontOf, which sets a pixel size; colours are fixed ARGB values, except accentText and
 * failureGrey, which ask the theme. A time line travels as a plain string that may hold a private
 * mark character: failedSendMark makes it, metaAdvance measures it and drawMeta paints an icon for
 * it. Reserved and drawn widths agree when the painter holds metaFont and the mark ends the line.
 */
#include "message_paint.h"

#include "zanth_common/ui/primitives/text_style.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_messenger/models/timeline.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace zanth::messenger {

namespace {

// A private-use character: nothing a user types or a server sends lands in a time line.
constexpr char16_t kFailedSendMark = 0xE000;
constexpr double kMarkSize = 14;

// The family is read from the light theme whatever theme is shown, so a font from here does not
// depend on the dark flag.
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

QString failedSendMark() {
    return QString(QChar(kFailedSendMark));
}

// Marks are taken out before the text is measured and each adds the icon's 14 px instead: a text
// of 30 px with one mark gives 44.
double metaAdvance(const QString& time) {
    QString text = time;
    const qsizetype marks = text.count(QChar(kFailedSendMark));
    text.remove(QChar(kFailedSendMark));
    return QFontMetricsF(metaFont()).horizontalAdvance(text) + marks * kMarkSize;
}

void drawMeta(QPainter& p, const QRectF& rect, int flags, const QString& time) {
    const qsizetype at = time.indexOf(QChar(kFailedSendMark));
    if (at < 0) {
        p.drawText(rect, flags, time);
        return;
    }
    const QString before = time.left(at);
    const QFontMetricsF fm(p.font());
    const double total = fm.horizontalAdvance(before) + kMarkSize;
    double x = rect.left();
    if (flags & Qt::AlignRight)
        x = rect.right() - total;
    else if (flags & Qt::AlignHCenter)
        x = rect.center().x() - total / 2;
    // Horizontal alignment is already spent in x, which places text and icon as one block, so only
    // the vertical flags go on to drawText.
    const int vertical = flags & Qt::AlignVertical_Mask;
    p.drawText(QRectF(x, rect.top(), total - kMarkSize, rect.height()), vertical | Qt::AlignLeft, before);
    double lineCentre = rect.center().y();
    if (vertical & Qt::AlignBottom)
        lineCentre = rect.bottom() - fm.height() / 2;
    else if (vertical & Qt::AlignTop)
        lineCentre = rect.top() + fm.height() / 2;
    // The icon on the toolkit's 24-unit grid: a circle with an exclamation mark.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // From here one unit is 14/24 px, so the 2.2 pen comes out about 1.3 px wide; save and restore
    // keep this scale out of the caller's later drawing.
    p.translate(x + total - kMarkSize, lineCentre - kMarkSize / 2);
    p.scale(kMarkSize / 24.0, kMarkSize / 24.0);
    QPen pen(p.pen().color(), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    // The caller's brush may still hold a fill, which would turn the outlined circle into a disc.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.drawLine(QPointF(12, 7.5), QPointF(12, 13));
    p.drawPoint(QPointF(12, 16.5));
    p.restore();
}

QColor cardDividerColour() {
    return QColor::fromRgba(0xFFA6C3F9);
}

QColor accentGreen() {
    return QColor::fromRgba(0xFF42AB44);
}

QColor accentText(bool dark) {
    return qcolor(ZanthTheme::of(dark ? Brightness::dark : Brightness::light).colors().accentText);
}

QColor accentTint() {
    return QColor::fromRgba(0x3342AB44);
}

QColor callRed() {
    return QColor::fromRgba(0xFFF23030);
}

QColor failureGrey(bool dark) {
    return qcolor(ZanthTheme::of(dark ? Brightness::dark : Brightness::light).colors().typographyGrey);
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

QColor onBubble(const QColor& text, bool mine, bool dark) {
    if (!mine || !dark)
        return text;
    const QRgb bubble = bubbleColour(true, true, QColor()).rgba();
    QColor ink = text;
    // Each step takes every colour channel 5 % of its way to white, 0.5 becoming 0.525, and the
    // loop ends as soon as the contrast reaches 4.5. The cap of 40 steps bounds the work; by then
    // about 13 % of the first distance to white is left.
    for (int step = 0; step < 40 && contrastRatio(ink.rgba(), bubble) < 4.5; ++step)
        ink = QColor::fromRgbF(ink.redF() + (1 - ink.redF()) * 0.05f, ink.greenF() + (1 - ink.greenF()) * 0.05f,
                               ink.blueF() + (1 - ink.blueF()) * 0.05f, ink.alphaF());
    return ink;
}

} // namespace zanth::messenger
