/*
 * Turns timeline events into three small rows and draws them: a system line in a rounded outline,
 * the row left by a deleted message, and a call line. Free helpers first reduce an event to plain
 * values (flags, counters, texts, an icon and a colour); the views keep those values and paint
 * from them without going back to the event. The call view takes its line and duration ready made,
 * in the types callLineOf and prettifyCallDuration return. Each view measures in one method and
 * repeats the same sums while painting, so a padding, gap or font size has to change in both
 * places.
 */
#include "message_lines.h"

#include "message_paint.h"
#include "message_text_runs.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/utils/ru_plural.h"
#include "zanth_messenger/models/timeline.h"
#include "zanth_messenger/utils/matrix_json.h"

#include <QFontMetricsF>
#include <cmath>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zanth::messenger {

namespace {

// Gives null when the event has no unsigned data. The callers hand the pointer to the mj
// converters unchecked and supply their own default for a value that is absent.
const boost::json::value* unsignedValue(const Event& event, boost::json::string_view key) {
    return event.unsignedData() ? mj::get(*event.unsignedData(), key) : nullptr;
}

constexpr char32_t kCallEndGlyph = 0xE969;
constexpr char32_t kDeleteGlyph = 0xE8D1;

QColor greyText(const KitContext& kit) {
    return mutedGrey(kit.theme().isDark());
}

} // namespace

bool isCollapsedStateEvent(const Event& event) {
    return mj::boolean(unsignedValue(event, "im.zanth_plaza.collapsed_state_event")).value_or(false);
}

// Zero stands for "nothing folded here": the system view then shows no second line.
std::int64_t collapsedStateEventCount(const Event& event) {
    return mj::integer(unsignedValue(event, "im.zanth_plaza.collapsed_state_event_count")).value_or(0);
}

// Accepts the counter as a number or as text, so " 3 " also gives 3. A missing or unparsable value
// falls back to 1, which deletedMessageText words without a number.
std::int64_t removedCounter(const Event& event) {
    const auto* value = unsignedValue(event, "im.zanth_plaza.removed_counter");
    if (const auto n = mj::integer(value))
        return *n;
    if (const auto text = mj::string(value)) {
        bool ok = false;
        const qlonglong n = text->trimmed().toLongLong(&ok);
        if (ok)
            return n;
    }
    return 1;
}

// One message is named without its number and keeps the capital: "Сообщение удалено". Other counts
// lead with the number, so the noun goes to lower case: 2 gives "2 сообщения удалено", 0 gives "0
// сообщений удалено".
QString deletedMessageText(std::int64_t n) {
    // Exactly 0, 1 and 2 take the zero, one and two forms before the Russian categories.
    QString word;
    if (n == 0)
        word = QStringLiteral("Сообщений");
    else if (n == 1)
        word = QStringLiteral("Сообщение");
    else if (n == 2)
        word = QStringLiteral("Сообщения");
    else
        word = plural::ruPluralForm(n, QStringLiteral("Сообщение"), QStringLiteral("Сообщения"),
                                    QStringLiteral("Сообщений"), QStringLiteral("Сообщений"));
    if (n == 1)
        return word + QStringLiteral(" удалено");
    return QString::number(n) + QLatin1Char(' ') + word.toLower() + QStringLiteral(" удалено");
}

// Keeps only the largest unit, rounded down: 125 seconds reads as 2 minutes, 45 as 45 seconds. An
// absent, zero or negative duration gives no text, and the call view then leaves out the brackets
// as well.
std::optional<QString> prettifyCallDuration(std::optional<std::int64_t> seconds) {
    if (!seconds || *seconds < 1)
        return std::nullopt;
    const std::int64_t minutes = *seconds / 60;
    if (minutes >= 1)
        return matrixStrings::minutesPlural(minutes);
    return matrixStrings::secondsPlural(*seconds % 60);
}

// Gives nothing for an event type that has no call line, so the result has to be checked before
// use.
std::optional<CallLine> callLineOf(const Event& event) {
    const QString& type = event.type();
    const bool mine = event.isMine();
    const QColor green = accentGreen();
    const QColor red = callRed();
    if (type == QLatin1String("m.call.invite") || type == QLatin1String("m.call.select_answer"))
        return CallLine{mine ? CallLine::Icon::outgoing : CallLine::Icon::incoming, green, messageTypeText(event)};
    if (type == QLatin1String("m.call.hangup")) {
        // A hangup without a reason compares unequal here and falls through to the plain ended
        // call below.
        if (mj::string(event.content(), "reason") == QStringLiteral("invite_timeout"))
            return CallLine{mine ? CallLine::Icon::missed : CallLine::Icon::missedOutgoing, red,
                            QStringLiteral("Неотвеченный звонок")};
        return CallLine{CallLine::Icon::callEnd, green, messageTypeText(event)};
    }
    if (type == QLatin1String("m.call.reject"))
        return CallLine{mine ? CallLine::Icon::missed : CallLine::Icon::missedOutgoing, red, messageTypeText(event)};
    return std::nullopt;
}

// System line.

SystemMessageView::SystemMessageView(KitContext& kit, const Event& event, MessengerScale scale,
                                     std::function<void(const QString&)> onUnfold, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_eventId(event.eventId()), m_scale(scale), m_onUnfold(std::move(onUnfold)) {
    // A collapsed event keeps its text empty and takes no height, so the row stays in place
    // without showing.
    m_hidden = isCollapsedStateEvent(event);
    if (!m_hidden) {
        m_text = actionMessageText(event);
        m_struck = event.isDeleted();
        if (const auto count = collapsedStateEventCount(event); count != 0)
            m_more = matrixStrings::oneMoreEvent(count);
    }
    // Asked last, once the fields above have their final values.
    if (isTappable())
        setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(m_text);
}

// Before the first layout the width is 0, so 360 stands in for it; afterwards the height follows
// the real width.
QSize SystemMessageView::sizeHint() const {
    const int w = width() > 0 ? width() : 360;
    return {w, heightForWidth(w)};
}

// The one source of the outline's place: height, painting and hit test all use it, so a tap
// matches what is drawn. The 16 + 2 added to each dimension is 8 of padding and 1 of border per
// side. At width 360 the text gets at most 326, the box at most 344, which leaves 8 free at the
// left and right.
QRect SystemMessageView::boxFor(int width) const {
    const int inner = std::max(1, width - 16 - 16 - 2);
    const QFont font = messageFont(m_scale, 400);
    const QFontMetricsF fm(font);
    // The huge height leaves wrapping bounded by the width alone.
    const QRectF text = fm.boundingRect(QRectF(0, 0, inner, 1e6), Qt::AlignHCenter | Qt::TextWordWrap, m_text);
    // Short or empty text still takes a full content line.
    double h = std::max(text.height(), contentLineHeight(m_scale));
    double w = text.width();
    if (!m_more.isEmpty()) {
        QFont small = font;
        small.setPixelSize(14);
        const QFontMetricsF sm(small);
        h += sm.height();
        w = std::max(w, sm.horizontalAdvance(m_more));
    }
    const int boxW = int(std::ceil(std::min<double>(w, inner))) + 16 + 2;
    const int boxH = int(std::ceil(h)) + 16 + 2;
    return QRect((width - boxW) / 2, 0, boxW, boxH);
}

int SystemMessageView::heightForWidth(int width) const {
    if (m_hidden)
        return 0;
    // The line, then 8 below it before the next row.
    return boxFor(width).height() + 8;
}

void SystemMessageView::paintEvent(QPaintEvent*) {
    if (m_hidden)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect box = boxFor(width());
    p.setPen(QPen(qcolor(m_kit.theme().colors().divider), 1));
    p.setBrush(Qt::NoBrush);
    // The half pixel inset centres the 1 pixel pen on whole pixels; without it the outline would
    // blur over two.
    p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    QFont font = messageFont(m_scale, 400);
    font.setStrikeOut(m_struck);
    p.setFont(font);
    p.setPen(messageTextColour(m_kit.theme().isDark()));
    // The same 8 of padding and 1 of border that boxFor added, so the text gets back the width it
    // was measured at.
    const QRect inner = box.adjusted(9, 9, -9, -9);
    const QFontMetricsF fm(font);
    // Measured again because the count line starts where the wrapped text ends.
    const QRectF textRect = fm.boundingRect(QRectF(inner), Qt::AlignHCenter | Qt::TextWordWrap, m_text);
    p.drawText(QRectF(inner.left(), inner.top(), inner.width(), textRect.height()),
               Qt::AlignHCenter | Qt::TextWordWrap, m_text);
    if (!m_more.isEmpty()) {
        QFont small = messageFont(m_scale, 400);
        small.setPixelSize(14);
        p.setFont(small);
        p.drawText(QRectF(inner.left(), inner.top() + textRect.height(), inner.width(), QFontMetricsF(small).height()),
                   Qt::AlignHCenter, m_more);
    }
}

void SystemMessageView::mouseReleaseEvent(QMouseEvent* event) {
    // The gap below the box and the margins beside it don't react. Nothing here tests m_onUnfold
    // itself, and calling an empty std::function throws, so isTappable must be false while it is
    // empty. The base call still uses the view afterwards, so the callback must not delete it on
    // the spot.
    if (isTappable() && event->button() == Qt::LeftButton && boxFor(width()).contains(event->position().toPoint()))
        m_onUnfold(m_eventId);
    QWidget::mouseReleaseEvent(event);
}

// Deleted message.

MessageDeletedView::MessageDeletedView(KitContext& kit, const Event& event, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_text(deletedMessageText(removedCounter(event))) {
    setAccessibleName(m_text);
}

QSize MessageDeletedView::sizeHint() const {
    // 16 for the icon and 4 for the gap, the same 20 at which paintEvent starts the text. The font
    // comes from the theme, so this row does not follow the messenger scale.
    const QFontMetricsF fm(m_kit.theme().text(TextRole::bodyLarge).font());
    return {int(std::ceil(16 + 4 + fm.horizontalAdvance(m_text))), int(std::ceil(std::max(20.0, fm.height())))};
}

void MessageDeletedView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor grey = greyText(m_kit);
    glyph::paint(p, QRectF(0, (height() - 16) / 2.0, 16, 16), kDeleteGlyph, 16, grey, ZanthTheme::iconFamily());
    const QFont font = m_kit.theme().text(TextRole::bodyLarge).font();
    p.setFont(font);
    p.setPen(grey);
    const QFontMetricsF fm(font);
    const QRectF text(20, 0, width() - 20, height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, m_text);
    // A thin line through the words, thinner than the font's own strike-out.
    const double y = height() / 2.0 + 0.5;
    p.setPen(QPen(grey, 0.5));
    // Ends with the words, or at the widget's edge when the row is narrower than its text.
    p.drawLine(QPointF(20, y), QPointF(20 + std::min(fm.horizontalAdvance(m_text), text.width()), y));
}

// Call line.

MessageAudioCallView::MessageAudioCallView(KitContext& kit, CallLine line, std::optional<QString> duration,
                                           QString time, MessengerScale scale, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_line(std::move(line)), m_duration(std::move(duration)), m_time(std::move(time)),
      m_scale(scale) {
    setAccessibleName(m_line.text);
}

int MessageAudioCallView::iconSize() const {
    switch (m_scale) {
    case MessengerScale::medium:
        return 18;
    case MessengerScale::large:
        return 19;
    case MessengerScale::regular:
        break;
    }
    return 16;
}

// The sum paintEvent lays out again from the left. With an icon of 16, text of 100, a duration of
// 30 and a time of 28 it gives 16 + 4 + 100 + 4 + 30 + 8 + 28 = 190.
QSize MessageAudioCallView::sizeHint() const {
    const QFontMetricsF fm(messageFont(m_scale, 400));
    double w = iconSize() + 4 + fm.horizontalAdvance(m_line.text);
    if (m_duration) {
        QFont small = messageFont(m_scale, 400);
        small.setPixelSize(12);
        w += 4 + QFontMetricsF(small).horizontalAdvance(QLatin1Char('(') + *m_duration + QLatin1Char(')'));
    }
    if (!m_time.isEmpty())
        w += 8 + metaAdvance(m_time);
    return {int(std::ceil(w)), int(std::ceil(contentLineHeight(m_scale)))};
}

void MessageAudioCallView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int icon = iconSize();
    const QRectF iconBox(0, (height() - icon) / 2.0, icon, icon);
    // The receiver is the same for every kind of call; only the colour and the arrow below tell
    // them apart.
    glyph::paint(p, iconBox, kCallEndGlyph, icon, m_line.colour, ZanthTheme::iconFamily());
    // The direction of the call as a small arrow over the receiver.
    if (m_line.icon != CallLine::Icon::callEnd) {
        QPen pen(m_line.colour, 1.5);
        p.setPen(pen);
        const QPointF c = iconBox.topRight() + QPointF(-3, 3);
        // Both outgoing kinds point up and to the right, away from the receiver; the others run
        // the same stroke the opposite way. With a 16 pixel icon the stroke joins x 13 and x 10,
        // and the head is two 2.5 pixel strokes back from its tip.
        const bool out = m_line.icon == CallLine::Icon::outgoing || m_line.icon == CallLine::Icon::missedOutgoing;
        const QPointF from = out ? c + QPointF(-3, 3) : c;
        const QPointF to = out ? c : c + QPointF(-3, 3);
        p.drawLine(from, to);
        p.drawLine(to, to + (out ? QPointF(-2.5, 0) : QPointF(2.5, 0)));
        p.drawLine(to, to + (out ? QPointF(0, 2.5) : QPointF(0, -2.5)));
    }
    const QColor textColour = messageTextColour(m_kit.theme().isDark());
    const QFont font = messageFont(m_scale, 400);
    p.setFont(font);
    p.setPen(textColour);
    double x = icon + 4;
    const double textW = QFontMetricsF(font).horizontalAdvance(m_line.text);
    // The spare pixel keeps rounding from cutting the last letter. The call's text is never
    // shortened; the duration gives way instead.
    p.drawText(QRectF(x, 0, textW + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_line.text);
    x += textW;
    // Reserved before the duration is drawn, so that a long one can't run under the time.
    const double timeW = m_time.isEmpty() ? 0 : 8 + metaAdvance(m_time);
    if (m_duration) {
        QFont small = font;
        small.setPixelSize(12);
        p.setFont(small);
        const QFontMetricsF fm(small);
        // What is left between the text and the time. At the hinted width of 190 from the sizeHint
        // example this is 190 - 120 - 4 - 36 = 30, exactly the duration; in a narrower row the
        // duration is elided, and the clamp keeps the room from going negative.
        const double room = std::max(0.0, width() - x - 4 - timeW);
        const QString shown = fm.elidedText(QLatin1Char('(') + *m_duration + QLatin1Char(')'), Qt::ElideRight, room);
        p.drawText(QRectF(x + 4, 0, room, height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    }
    if (!m_time.isEmpty()) {
        p.setFont(metaFont());
        p.setPen(metaColour(m_kit.theme().isDark()));
        // The 8 in timeW is the gap before the time, so it is taken off again to leave a box of
        // the time's own width at the right edge.
        drawMeta(p, QRectF(width() - timeW + 8, 0, timeW - 8, height()), Qt::AlignVCenter | Qt::AlignRight, m_time);
    }
}

} // namespace zanth::messenger
