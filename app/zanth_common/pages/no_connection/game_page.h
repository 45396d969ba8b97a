#pragma once

#include "zanth_common/stores/game_state.h"

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

#include <memory>

namespace zanth {

class KitContext;

// The offline runner over the whole page: a tap jumps (or starts a run), the stop button ends
// one. While stopped it shows the prompt, the title and the page's message.
class GamePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kToWhiteMs = 300;
    static constexpr int kToBlackMs = 5000;

    // Takes the store and initialises it; the page disposes it when it goes.
    GamePage(KitContext& kit, QString message, std::unique_ptr<GameState> state, QWidget* parent = nullptr);
    ~GamePage() override;

    // The store a page makes for itself: the play area of the window now, the ticker of the
    // frames, and the best score kept by the hooks.
    static std::unique_ptr<GameState> makeState(QSizeF area, GameState::Hooks hooks);

    GameState& state() { return *m_state; }
    QString message() const { return m_message; }
    QColor background() const { return m_background; }
    QColor ink() const;
    QColor lightPhase() const;
    const QVariantAnimation& backgroundAnimation() const { return m_fade; }
    QRectF stopButtonRect() const;
    // What the texts read now, top to bottom.
    QStringList shownTexts() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void followNight(bool night);

    KitContext& m_kit;
    QString m_message;
    std::unique_ptr<GameState> m_state;
    QColor m_background;
    QVariantAnimation m_fade;
};

} // namespace zanth
