#pragma once

#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

class MessengerMediasState;
class PlayerFollow;
class PhotoMessage;
class MediaMessage;

// The music player sheet: cover, title, seek slider and times, previous and next track (only
// with a playlist), 10-second jumps, play/pause, speed and repeat. It asks to close as soon as
// no music is the playing media.
class ZanthMusicPlayer : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        std::function<void()> close;
        std::function<void(const PhotoMessage& cover)> openCover;
        // The chat picker for the playing music; the sheet closes first. None: the button stays grey.
        std::function<void(const MediaMessage& music)> forward;
    };

    ZanthMusicPlayer(KitContext& kit, MessengerMediasState& medias, Settings settings, QWidget* parent = nullptr);

    bool hasSkipButtons() const;
    QString title() const;
    QRectF sliderRect() const;
    QRectF playRect() const;
    QRectF previousRect() const;
    QRectF nextRect() const;
    QRectF speedRect() const;
    QRectF repeatRect() const;
    QRectF backwardRect() const;
    QRectF forwardRect() const;
    QRectF forwardMessageRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Space or Return plays and pauses, the arrows jump 10 seconds.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void changed();
    double fractionAt(double x) const;

    KitContext& m_kit;
    MessengerMediasState& m_medias;
    Settings m_settings;
    PlayerFollow* m_follow = nullptr;
    bool m_dragging = false;
    bool m_closed = false;
};

} // namespace zanth::messenger

namespace zanth::messenger {

struct PlayableMedia;
enum class SeekPhase;

// A drag along a media's waveform: its start pauses the media, each move seeks, and its end plays
// on from there, whether it played before or not.
void seekMedia(MessengerMediasState& medias, const PlayableMedia& media, SeekPhase phase, double fraction);

} // namespace zanth::messenger
