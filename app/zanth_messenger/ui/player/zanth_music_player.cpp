/*
 * Draws the music sheet by hand and handles its input. There are no child buttons: painting and
 * mouse handling agree by calling the same rectangle functions. Playback state is not stored here;
 * paints and clicks read it afresh from MessengerMediasState. PlayerFollow calls changed() when
 * that state moves, which repaints or, once no music is current, asks the owner to close. A press
 * on the slider starts a drag that lasts until the left button is released; outside a drag, the
 * place of the release picks the button. seekMedia applies a similar pause, seek and play sequence
 * to a media given by the caller.
 */
#include "zanth_music_player.h"

#include "zanth_player_follow.h"

#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_messenger/stores/messenger_medias_state.h"
#include "zanth_messenger/ui/messages/message_card_views.h"
#include "zanth_messenger/ui/messages/message_paint.h"
#include "zanth_messenger/ui/messages/message_text_runs.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zanth::messenger {

namespace {

constexpr char32_t kSheetPauseGlyph = 0xE897;
constexpr char32_t kSheetPlayGlyph = 0xE898;
constexpr char32_t kSheetForward10Glyph = 0xE899;
constexpr char32_t kSheetBack10Glyph = 0xE89A;
constexpr char32_t kSheetRepeatGlyph = 0xE89C;
constexpr char32_t kSheetForwardMessageGlyph = 0xE89B;
// The sum follows the paint code: 16 px above the grab bar, 4 px for the bar and 16 px below it,
// so the title starts at y 36.
constexpr double kSheetTop = 16 + 4 + 16;

QColor sheetAccent() {
    return accentGreen();
}

} // namespace

ZanthMusicPlayer::ZanthMusicPlayer(KitContext& kit, MessengerMediasState& medias, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_medias(medias), m_settings(std::move(settings)) {
    // The callback captures this, so the follower is made a child of the sheet and does not
    // outlive it.
    m_follow = new PlayerFollow(medias, [this] { changed(); }, this);
    // A plain QWidget takes no focus, and without focus keyPressEvent would not run.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Музыкальный плеер"));
    setAccessibleDescription(title());
}

void ZanthMusicPlayer::changed() {
    // The sheet lives only while music is the playing media.
    const auto media = m_medias.playingMedia();
    const bool music = media && media->kind == PlayableMedia::Kind::music;
    if (!music && !m_closed) {
        // Set before the callback, so that a change arriving while close() runs does not ask a
        // second time.
        m_closed = true;
        if (m_settings.close)
            m_settings.close();
        return;
    }
    setAccessibleDescription(title());
    update();
}

// Decides more than two buttons: the 10-second jumps also move closer to the play button when this
// is true.
bool ZanthMusicPlayer::hasSkipButtons() const {
    return m_medias.hasPlaylist();
}

QString ZanthMusicPlayer::title() const {
    const auto media = m_medias.playingMedia();
    return media ? media->message.name : QString();
}

QSize ZanthMusicPlayer::sizeHint() const {
    return {400, 360};
}

// The layout hangs from this rectangle: the play button is placed under it, and the other buttons
// beside or under the play button. With the title at y 36 the slider spans y 76 to 92, the play
// button 132 to 200, and the bottom row starts at 236.
QRectF ZanthMusicPlayer::sliderRect() const {
    return QRectF(24, kSheetTop + 40, width() - 48, 16);
}

QRectF ZanthMusicPlayer::playRect() const {
    return QRectF(width() / 2.0 - 34, sliderRect().bottom() + 40, 68, 68);
}

// Without a playlist the rectangle is null, and QRectF::contains is false for a null rectangle
// whatever the point.
QRectF ZanthMusicPlayer::previousRect() const {
    if (!hasSkipButtons())
        return {};
    return QRectF(24, playRect().center().y() - 20, 40, 40);
}

QRectF ZanthMusicPlayer::nextRect() const {
    if (!hasSkipButtons())
        return {};
    return QRectF(width() - 24 - 40, playRect().center().y() - 20, 40, 40);
}

QRectF ZanthMusicPlayer::speedRect() const {
    return QRectF(24, playRect().bottom() + 36, 48, 28);
}

QRectF ZanthMusicPlayer::repeatRect() const {
    return QRectF(width() / 2.0 - 14, playRect().bottom() + 36, 28, 28);
}

// At width 400 the play button spans x 166 to 234. With skip buttons this one starts at 94, 30 px
// after the previous button and 32 px before play; without them it moves out to 78, which leaves
// 48 px before play.
QRectF ZanthMusicPlayer::backwardRect() const {
    const QRectF play = playRect();
    return QRectF(play.left() - (hasSkipButtons() ? 72 : 48 + 40), play.center().y() - 20, 40, 40);
}

// Mirrors backwardRect(): at width 400 it starts at x 266 with skip buttons and at 282 without. A
// new gap has to be changed in both.
QRectF ZanthMusicPlayer::forwardRect() const {
    const QRectF play = playRect();
    return QRectF(play.right() + (hasSkipButtons() ? 32 : 48), play.center().y() - 20, 40, 40);
}

QRectF ZanthMusicPlayer::forwardMessageRect() const {
    return QRectF(width() - 24 - 28, playRect().bottom() + 36, 28, 28);
}

// Turns a widget x into a position from 0 to 1. At width 400 the track runs from 24 to 376, so x
// 200 gives 176 / 352 = 0.5, and x 10 is clamped to 0. The divisor is at least 1, so a very narrow
// sheet does not divide by zero.
double ZanthMusicPlayer::fractionAt(double x) const {
    const QRectF track = sliderRect();
    return std::clamp((x - track.left()) / std::max(1.0, track.width()), 0.0, 1.0);
}

void ZanthMusicPlayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = m_kit.theme().isDark();
    p.fillRect(rect(), qcolor(m_kit.theme().colors().background));
    const QString family = ZanthTheme::iconFamily();
    p.setPen(Qt::NoPen);
    p.setBrush(secondaryColour(dark));
    p.drawRoundedRect(QRectF(width() / 2.0 - 20, 16, 40, 4), 2, 2);
    const QFont titleFont = messageFont(MessengerScale::medium, 600);
    p.setFont(titleFont);
    p.setPen(messageTextColour(dark));
    p.drawText(QRectF(16, kSheetTop, width() - 32, 24), Qt::AlignCenter,
               QFontMetricsF(titleFont).elidedText(title(), Qt::ElideRight, width() - 32));

    MediaMessageState* state = m_medias.playingState();
    // State and player can each be null. The sheet then still paints: nothing played, the thumb at
    // the left end, "0:00" and no total time.
    AudioPlayerState* player = state ? state->playerState() : nullptr;
    const double played = player ? player->completedPercent() : 0;
    const QRectF track = sliderRect();
    const double y = track.center().y();
    p.setPen(Qt::NoPen);
    p.setBrush(secondaryColour(dark));
    p.drawRoundedRect(QRectF(track.left(), y - 2, track.width(), 4), 2, 2);
    p.setBrush(sheetAccent());
    // The played part is used as a fraction of the track: at width 400 and 0.25 the fill is 88 px
    // wide and the thumb is centred at x 112.
    p.drawRoundedRect(QRectF(track.left(), y - 2, track.width() * played, 4), 2, 2);
    p.drawEllipse(QPointF(track.left() + track.width() * played, y), 6, 6);
    p.setFont(secondaryFont(MessengerScale::large));
    p.setPen(secondaryColour(dark));
    const QRectF times(24, track.bottom() + 2, width() - 48, 18);
    p.drawText(times, Qt::AlignLeft | Qt::AlignVCenter, player ? player->completedTime() : QStringLiteral("0:00"));
    if (player) {
        if (const auto total = player->durationTime())
            p.drawText(times, Qt::AlignRight | Qt::AlignVCenter, *total);
    }

    const QRectF play = playRect();
    p.setPen(Qt::NoPen);
    p.setBrush(sheetAccent());
    p.drawEllipse(play);
    glyph::paint(p, play, state && state->isPlaying() ? kSheetPauseGlyph : kSheetPlayGlyph, 18, Qt::white, family);
    const QRectF back = backwardRect();
    const QRectF forward = forwardRect();
    // The glyph sits 6 px higher than its rectangle's centre to make room for the label, which
    // starts 14 px above the rectangle's bottom and runs 2 px past it.
    glyph::paint(p, back.adjusted(0, -6, 0, -6), kSheetBack10Glyph, 24, sheetAccent(), family);
    glyph::paint(p, forward.adjusted(0, -6, 0, -6), kSheetForward10Glyph, 24, sheetAccent(), family);
    p.setFont(secondaryFont(MessengerScale::regular));
    p.setPen(accentText(dark));
    const QString tenSeconds = QStringLiteral("10 сек");
    p.drawText(QRectF(back.left() - 10, back.bottom() - 14, back.width() + 20, 16), Qt::AlignCenter, tenSeconds);
    p.drawText(QRectF(forward.left() - 10, forward.bottom() - 14, forward.width() + 20, 16), Qt::AlignCenter,
               tenSeconds);
    if (hasSkipButtons()) {
        // One shape serves both directions: s flips the triangle, and the 2 px bar goes beyond its
        // tip, at 6 to 8 for next and at -8 to -6 for previous.
        const auto skip = [&](const QRectF& r, bool enabled, bool next) {
            const QColor c = enabled ? sheetAccent() : secondaryColour(dark);
            p.setBrush(c);
            p.setPen(Qt::NoPen);
            const QPointF m = r.center();
            const double s = next ? 1 : -1;
            const QPointF tri[3] = {m + QPointF(-6 * s, -8), m + QPointF(-6 * s, 8), m + QPointF(6 * s, 0)};
            p.drawPolygon(tri, 3);
            p.drawRect(QRectF(m.x() + (next ? 6 : -8), m.y() - 8, 2, 16));
        };
        // The colour tells whether there is a neighbour on that side; whether the pair is drawn at
        // all was settled by hasSkipButtons().
        skip(previousRect(), m_medias.previousMedia().has_value(), false);
        skip(nextRect(), m_medias.nextMedia().has_value(), true);
    }
    // No state counts as the standart speed, so the box is grey and reads x1.0.
    const bool fast = state && state->currentSpeed() != AudioPlayerSpeed::standart;
    p.setPen(QPen(fast ? accentText(dark) : secondaryColour(dark), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(speedRect(), 4, 4);
    const AudioPlayerSpeed speed = state ? state->currentSpeed() : AudioPlayerSpeed::standart;
    p.drawText(speedRect(), Qt::AlignCenter,
               speed == AudioPlayerSpeed::high ? QStringLiteral("x2.0")
                                               : speed == AudioPlayerSpeed::medium ? QStringLiteral("x1.5")
                                                                                   : QStringLiteral("x1.0"));
    glyph::paint(p, repeatRect(), kSheetRepeatGlyph, 24, state && state->isRepeat() ? sheetAccent() : secondaryColour(dark), family);
    glyph::paint(p, forwardMessageRect(), kSheetForwardMessageGlyph, 24,
                 m_settings.forward ? sheetAccent() : secondaryColour(dark), family);
}

void ZanthMusicPlayer::mousePressEvent(QMouseEvent* event) {
    MediaMessageState* state = m_medias.playingState();
    // The hit area is wider than the track by the thumb's radius of 6, so the thumb can be caught
    // at both ends, and 8 px taller on each side, 32 px in all.
    if (event->button() == Qt::LeftButton && state && sliderRect().adjusted(-6, -8, 6, 8).contains(event->position())) {
        // A drag holds playback still while the position follows the thumb.
        m_dragging = true;
        // The pause is a task of its own and is not awaited; the seek below goes straight to the
        // player object.
        spawn(state, [state] { return state->pause(); }, "ZanthMusicPlayer.seekStart");
        if (AudioPlayerState* player = state->playerState())
            player->scrollToPercentPosition(fractionAt(event->position().x()), AutoPlayStatus::current);
        update();
    }
}

void ZanthMusicPlayer::mouseMoveEvent(QMouseEvent* event) {
    MediaMessageState* state = m_medias.playingState();
    // Without the flag, a drag that began outside the slider would seek too. The state is looked
    // up on every move because the media can go away in the middle of a drag.
    if (!m_dragging || !state)
        return;
    if (AudioPlayerState* player = state->playerState())
        player->scrollToPercentPosition(fractionAt(event->position().x()), AutoPlayStatus::current);
    update();
}

void ZanthMusicPlayer::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    MediaMessageState* state = m_medias.playingState();
    // Checked before the buttons, so a drag released over one of them does not press it. The flag
    // is cleared even when no state is left, or later moves would still seek.
    if (m_dragging) {
        m_dragging = false;
        // Playback goes on from the new place, whether it played before or not.
        if (state)
            spawn(state, [state] { return state->play(); }, "ZanthMusicPlayer.seekEnd");
        return;
    }
    const QPointF at = event->position();
    // Play, skip and jump go through the store and need no state here; speed and repeat act on the
    // current media's state and are passed over without one.
    MessengerMediasState* medias = &m_medias;
    if (playRect().contains(at)) {
        spawn(medias, [medias] { return medias->togglePlay(); }, "ZanthMusicPlayer.play");
    } else if (hasSkipButtons() && previousRect().contains(at)) {
        spawn(medias, [medias] { return medias->playPrevious(); }, "ZanthMusicPlayer.previous");
    } else if (hasSkipButtons() && nextRect().contains(at)) {
        spawn(medias, [medias] { return medias->playNext(); }, "ZanthMusicPlayer.next");
    } else if (state && speedRect().contains(at)) {
        spawn(state, [state] { return state->toggleSpeed(); }, "ZanthMusicPlayer.speed");
    } else if (state && repeatRect().contains(at)) {
        spawn(state, [state] { return state->toggleRepeat(); }, "ZanthMusicPlayer.repeat");
    } else if (backwardRect().contains(at)) {
        spawn(medias, [medias] { return medias->scrollToBackward(); }, "ZanthMusicPlayer.backward");
    } else if (forwardRect().contains(at)) {
        spawn(medias, [medias] { return medias->scrollToForward(); }, "ZanthMusicPlayer.forward");
    } else if (forwardMessageRect().contains(at) && m_settings.forward) {
        const auto media = m_medias.playingMedia();
        if (media && media->kind == PlayableMedia::Kind::music) {
            // The music and the handler are copied before close() runs, so the forward call no
            // longer reads the sheet's members. For the same reason this branch returns instead of
            // going on to refollow().
            const MediaMessage music = media->message;
            const auto forward = m_settings.forward;
            if (m_settings.close && !m_closed) {
                m_closed = true;
                m_settings.close();
            }
            forward(music);
            return;
        }
    }
    // Also reached by a release that hit no button. It renews the subscriptions and repaints
    // through changed().
    m_follow->refollow();
}

void ZanthMusicPlayer::keyPressEvent(QKeyEvent* event) {
    MessengerMediasState* medias = &m_medias;
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        spawn(medias, [medias] { return medias->togglePlay(); }, "ZanthMusicPlayer.play");
        break;
    case Qt::Key_Left:
        spawn(medias, [medias] { return medias->scrollToBackward(); }, "ZanthMusicPlayer.backward");
        break;
    case Qt::Key_Right:
        spawn(medias, [medias] { return medias->scrollToForward(); }, "ZanthMusicPlayer.forward");
        break;
    default:
        // The base class ignores the key, so it can travel on to the parent; the keys handled
        // above are accepted and stop here.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace zanth::messenger

namespace zanth::messenger {

// Works on the media it is given, which need not be the one playing now. A media without a state
// is left alone.
void seekMedia(MessengerMediasState& medias, const PlayableMedia& media, SeekPhase phase, double fraction) {
    MediaMessageState* state = medias.getMediaState(media);
    if (!state)
        return;
    switch (phase) {
    case SeekPhase::start:
        spawn(state, [state] { return state->pause(); }, "seekMedia.start");
        // The start phase also seeks: a drag begun at 0.3 pauses and then moves to 0.3 without
        // waiting for the first move.
        [[fallthrough]];
    case SeekPhase::move:
        spawn(state, [state, fraction] { return state->scrollToPercentPosition(fraction, AutoPlayStatus::current); },
              "seekMedia.move");
        break;
    case SeekPhase::end:
        // One coroutine keeps the order: play() is called only after the seek has finished, which
        // two separate spawns would not promise. state is read again after the first await and
        // lives in the lambda object, so that object has to last until the task ends.
        spawn(state, [state, fraction]() -> QCoro::Task<void> {
            auto seeking = state->scrollToPercentPosition(fraction, AutoPlayStatus::current);
            co_await std::move(seeking);
            auto playing = state->play();
            co_await std::move(playing);
        }, "seekMedia.end");
        break;
    }
}

} // namespace zanth::messenger
