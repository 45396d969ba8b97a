/*
 * Shows a voice message as a player with a text toggle at its right and, when unfolded, the
 * transcript below across the full width. The toggle is painted, not a child button, so clicks are
 * matched by position in mouseReleaseEvent. m_shown decides the height, the placement and the sign
 * drawn. Both a click and an outside caller change it through setTranscriptShown, but only a click
 * is reported through m_onShowText.
 */
#include "message_voice_view.h"

#include "message_paint.h"
#include "message_text_runs.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zanth::messenger {

namespace {

// Between the header and the transcript under it.
constexpr int kTranscriptGap = 4;

} // namespace

// What is needed from settings.player is read in the initialiser list, because the body's first
// line moves it into the player. The transcript is a separate member and is still intact after
// that move.
MessageVoiceView::MessageVoiceView(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_onShowText(std::move(settings.onShowText)),
      m_colour(onBubble(settings.player.colour.value_or(messageTextColour(kit.theme().isDark())), settings.player.mine,
                        kit.theme().isDark())),
      m_mine(settings.player.mine), m_shown(settings.transcriptShown) {
    m_player = new MessageMediaView(kit, std::move(settings.player), this);
    TextStyle style = kit.theme().text(TextRole::bodyLarge);
    style.colour = messageTextColour(kit.theme().isDark());
    m_transcript = new TextView(settings.transcript, style, this);
    m_transcript->setObjectName(QStringLiteral("@idMSGVoiceTranscript"));
    m_transcript->setAlignment(Qt::AlignLeft);
    // Clicks on the transcript fall through to this view, whose release handler passes them on to
    // the parent.
    m_transcript->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_transcript->setVisible(m_shown);
    // A named, click-through mark over the drawn toggle, for a screen reader and a test driver.
    m_toggleMark = new QWidget(this);
    m_toggleMark->setObjectName(QStringLiteral("@idMSGVoiceTextToggle"));
    m_toggleMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_toggleMark->setAccessibleName(m_shown ? QStringLiteral("Скрыть текст") : QStringLiteral("Показать текст"));
    setCursor(Qt::PointingHandCursor);
}

// Setting the state it already has does nothing, and the callback is not called from here, so an
// owner can push a state without hearing it back.
void MessageVoiceView::setTranscriptShown(bool shown) {
    if (m_shown == shown)
        return;
    m_shown = shown;
    m_transcript->setVisible(shown);
    m_toggleMark->setAccessibleName(shown ? QStringLiteral("Скрыть текст") : QStringLiteral("Показать текст"));
    // The new height has to be announced to the parent layout. place() runs at once because a
    // resize event comes only if the size really changes.
    updateGeometry();
    place();
    update();
}

int MessageVoiceView::headerHeight() const {
    return m_player->sizeHint().height();
}

// With a header of 40 and a transcript of 36 the height is 40 + 4 + 36 = 80 unfolded and 40
// folded. A width of zero is measured as 1.
int MessageVoiceView::heightForWidth(int width) const {
    int h = headerHeight();
    if (m_shown)
        h += kTranscriptGap + m_transcript->heightForWidth(std::max(1, width));
    return h;
}

QSize MessageVoiceView::sizeHint() const {
    const int w = width() > 0 ? width() : m_player->sizeHint().width() + kToggleReserve;
    return {w, heightForWidth(w)};
}

QRectF MessageVoiceView::toggleRect() const {
    const QFontMetricsF fm(m_kit.theme().text(TextRole::bodyLarge).font());
    // At least the 16 pixels that "Aa" is drawn at, plus the insets. The box is centred on the
    // header, not on the whole view: a header of 40 and a box of 28 put its top at 6.
    const double h = std::max(16.0, fm.height()) + speechEdgeInsets.top() + speechEdgeInsets.bottom();
    return QRectF(width() - kToggleWidth, (headerHeight() - h) / 2.0, kToggleWidth, h);
}

void MessageVoiceView::place() {
    const int header = headerHeight();
    // The player stops short of the toggle's strip; if it covered the strip, it would lie over the
    // painted toggle and get its clicks first.
    m_player->setGeometry(0, 0, std::max(1, width() - kToggleReserve), header);
    m_toggleMark->setGeometry(toggleRect().toAlignedRect());
    if (m_shown)
        m_transcript->setGeometry(0, header + kTranscriptGap, width(),
                                  m_transcript->heightForWidth(std::max(1, width())));
}

void MessageVoiceView::resizeEvent(QResizeEvent*) {
    place();
}

void MessageVoiceView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = toggleRect();
    QColor fill = qcolor(m_kit.theme().colors().icon);
    fill.setAlpha(15);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, kToggleRadius, kToggleRadius);
    const QRectF inner = box.marginsRemoved(QMarginsF(speechEdgeInsets));
    if (m_shown) {
        QFont font = m_kit.theme().text(TextRole::bodyLarge).font();
        font.setPixelSize(16);
        p.setFont(font);
        p.setPen(m_colour);
        p.drawText(inner, Qt::AlignCenter, QStringLiteral("Aa"));
    } else {
        // An upward chevron: the transcript is folded away above the toggle's reach.
        const QPointF c = inner.center();
        // Y grows downwards, so the tip is the point at -2.5: around a centre of (20, 20) the line
        // runs (15, 22.5), (20, 17.5), (25, 22.5).
        QPainterPath arrow;
        arrow.moveTo(c + QPointF(-5, 2.5));
        arrow.lineTo(c + QPointF(0, -2.5));
        arrow.lineTo(c + QPointF(5, 2.5));
        p.setPen(QPen(onBubble(accentGreen(), m_mine, m_kit.theme().isDark()), 2, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        // The box's fill is still the current brush and would colour the inside of the open path.
        p.setBrush(Qt::NoBrush);
        p.drawPath(arrow);
    }
}

void MessageVoiceView::mouseReleaseEvent(QMouseEvent* event) {
    // The whole strip beside the player reacts, over the full header height, not just the painted
    // box.
    if (event->button() == Qt::LeftButton && QRectF(width() - kToggleReserve, 0, kToggleReserve, headerHeight())
                                                     .contains(event->position())) {
        event->accept();
        const bool shown = !m_shown;
        // The view is already in its new state when the callback runs.
        setTranscriptShown(shown);
        if (m_onShowText)
            m_onShowText(shown);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace zanth::messenger
