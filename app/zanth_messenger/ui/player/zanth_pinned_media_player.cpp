/*
 * Paints the slim player bar and turns clicks on it into calls on MessengerMediasState. What is
 * shown follows from kind(), which is computed from the store on each call instead of being kept,
 * so painting, sizing and hit testing use the same answer. PlayerFollow reports changes to
 * changed(), which opens or collapses the bar and repaints it. The button rectangles are chained
 * from the right edge: close, then play, then speed.
 */
#include "zanth_pinned_media_player.h"

#include "zanth_player_follow.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/models/user.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_messenger/ui/messages/message_paint.h"
#include "zanth_messenger/ui/messages/message_text_runs.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

namespace zanth::messenger {

namespace {

constexpr char32_t kBarPauseGlyph = 0xE897;
constexpr char32_t kBarPlayGlyph = 0xE898;
constexpr char32_t kBarCloseGlyph = 0xE805;
constexpr char32_t kBarNoteGlyph = 0xE89E;

// The switch has no default, so a compiler that checks enum switches can point out a speed added
// later. Until it gets a case, such a speed would read x1.0.
QString barSpeedText(AudioPlayerSpeed speed) {
    switch (speed) {
    case AudioPlayerSpeed::medium:
        return QStringLiteral("x1.5");
    case AudioPlayerSpeed::high:
        return QStringLiteral("x2.0");
    case AudioPlayerSpeed::standart:
        break;
    }
    return QStringLiteral("x1.0");
}

} // namespace

ZanthPinnedMediaPlayer::ZanthPinnedMediaPlayer(KitContext& kit, MessengerMediasState& medias, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_medias(medias) {
    // The width stretches with the layout, while the height stays what changed() and sizeHint()
    // give.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_follow = new PlayerFollow(medias, [this] { changed(); }, this);
}

// None as long as the store reports nothing playing, even if a media is still set. Any kind other
// than voice counts as music.
ZanthPinnedMediaPlayer::Kind ZanthPinnedMediaPlayer::kind() const {
    if (!m_medias.somethingIsPlaying())
        return Kind::none;
    const auto media = m_medias.playingMedia();
    if (!media)
        return Kind::none;
    return media->kind == PlayableMedia::Kind::voice ? Kind::voice : Kind::music;
}

QString ZanthPinnedMediaPlayer::title() const {
    const auto media = m_medias.playingMedia();
    if (!media)
        return {};
    if (media->kind == PlayableMedia::Kind::music)
        return media->message.name;
    // A voice message names its sender, the user by name too.
    return roomSenderName(media->message.roomId, media->message.senderId, false, false).value_or(QString());
}

void ZanthPinnedMediaPlayer::changed() {
    const bool shown = kind() != Kind::none;
    // The height goes to 0 along with hiding, in step with sizeHint(), so the collapsed bar claims
    // no room either way.
    setFixedHeight(shown ? kHeight : 0);
    setVisible(shown);
    update();
}

QSize ZanthPinnedMediaPlayer::sizeHint() const {
    return {360, kind() == Kind::none ? 0 : kHeight};
}

// At width 360 this spans x 310 to 346. playRect() lies 52 px further left, at 258 to 294, and
// speedRect() at 202 to 242, each with a gap of 16. Moving this button moves the other two.
QRectF ZanthPinnedMediaPlayer::closeRect() const {
    return QRectF(width() - 14 - 36, 10, 36, 36);
}

QRectF ZanthPinnedMediaPlayer::playRect() const {
    return closeRect().translated(-16 - 36, 0);
}

QRectF ZanthPinnedMediaPlayer::speedRect() const {
    // A null rectangle contains no point, so for a voice message a click cannot reach the speed
    // branch.
    if (kind() != Kind::music)
        return {};
    return QRectF(playRect().left() - 16 - 40, 16, 40, 24);
}

void ZanthPinnedMediaPlayer::paintEvent(QPaintEvent*) {
    const Kind k = kind();
    if (k == Kind::none)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = m_kit.theme().isDark();
    p.fillRect(rect(), qcolor(m_kit.theme().colors().background));
    MediaMessageState* state = m_medias.playingState();
    // The bar can be shown while the state or its player is null: the progress line is then empty,
    // the time is left out and the button shows the play glyph.
    AudioPlayerState* player = state ? state->playerState() : nullptr;
    const double played = player ? player->completedPercent() : 0;
    p.fillRect(QRectF(0, 0, width(), 3), secondaryColour(dark));
    p.fillRect(QRectF(0, 0, width() * played, 3), accentGreen());
    const QString family = ZanthTheme::iconFamily();
    double x = 14;
    if (k == Kind::music) {
        const QRectF cover(x, 10, 36, 36);
        p.setPen(Qt::NoPen);
        p.setBrush(accentTint());
        p.drawRoundedRect(cover, 8, 8);
        glyph::paint(p, cover, kBarNoteGlyph, 16, accentGreen(), family);
        x = cover.right() + 12;
    }
    // The text ends 16 px before the leftmost button. At width 360 music text runs from x 62 to
    // 186, and a voice message, with neither cover nor speed box, from 14 to 242.
    const double right = (k == Kind::music ? speedRect().left() : playRect().left()) - 16;
    p.setPen(messageTextColour(dark));
    const QFont name = k == Kind::music ? messageFont(MessengerScale::regular) : m_kit.theme().text(TextRole::bodyLarge).font();
    p.setFont(name);
    p.drawText(QRectF(x, 6, right - x, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(name).elidedText(title(), Qt::ElideRight, right - x));
    if (state) {
        // The time may be absent; the title keeps its place in the upper line rather than moving
        // to the middle.
        if (const auto time = state->completedRemainingTime()) {
            QFont small = name;
            small.setPixelSize(10);
            p.setFont(small);
            p.setPen(secondaryColour(dark));
            p.drawText(QRectF(x, 30, right - x, 16), Qt::AlignLeft | Qt::AlignVCenter, *time);
        }
    }
    // Without a state the speed box is not drawn, but its room stays reserved because the text
    // edge depends on the kind alone.
    if (k == Kind::music && state) {
        const bool changedSpeed = state->currentSpeed() != AudioPlayerSpeed::standart;
        const QColor c = changedSpeed ? accentText(dark) : secondaryColour(dark);
        p.setPen(QPen(c, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(speedRect(), 4, 4);
        p.setFont(secondaryFont(MessengerScale::large));
        p.drawText(speedRect(), Qt::AlignCenter, barSpeedText(state->currentSpeed()));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(accentGreen());
    p.drawEllipse(playRect());
    glyph::paint(p, playRect(), state && state->isPlaying() ? kBarPauseGlyph : kBarPlayGlyph, 11, Qt::white, family);
    glyph::paint(p, closeRect(), kBarCloseGlyph, 18, secondaryColour(dark), family);
}

void ZanthPinnedMediaPlayer::mouseReleaseEvent(QMouseEvent* event) {
    // Other buttons, and clicks while nothing plays, go to the base class, which leaves them to
    // the parent.
    if (event->button() != Qt::LeftButton || kind() == Kind::none)
        return QWidget::mouseReleaseEvent(event);
    const QPointF at = event->position();
    if (closeRect().contains(at)) {
        spawn(&m_medias, [medias = &m_medias] { return medias->disablePlayer(); }, "ZanthPinnedMediaPlayer.close");
    } else if (playRect().contains(at)) {
        spawn(&m_medias, [medias = &m_medias] { return medias->togglePlay(); }, "ZanthPinnedMediaPlayer.play");
    } else if (speedRect().contains(at)) {
        if (MediaMessageState* state = m_medias.playingState())
            spawn(state, [state] { return state->toggleSpeed(); }, "ZanthPinnedMediaPlayer.speed");
    }
    // Runs after any left click on the bar, hit or miss. Besides renewing the subscriptions it
    // calls changed(), so size and visibility are brought up to date as well.
    m_follow->refollow();
}

} // namespace zanth::messenger
