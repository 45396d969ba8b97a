#pragma once

#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::messenger {

class MessengerMediasState;
class PlayerFollow;

// The bar under an app bar while any voice or music message plays: the thin progress line, what
// plays and its time, speed (music only), play/pause and close. 52 high; no height while nothing
// plays.
class ZanthPinnedMediaPlayer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;
    enum class Kind { none, voice, music };

    ZanthPinnedMediaPlayer(KitContext& kit, MessengerMediasState& medias, QWidget* parent = nullptr);

    Kind kind() const;
    QString title() const;
    QRectF playRect() const;
    QRectF closeRect() const;
    QRectF speedRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void changed();

    KitContext& m_kit;
    MessengerMediasState& m_medias;
    PlayerFollow* m_follow = nullptr;
};

} // namespace zanth::messenger
