#pragma once

#include "kit_context.h"

#include <QVariantAnimation>
#include <QWidget>

namespace zanth {

// A bar whose height follows the page: the always-visible part above the revealed part, clipped
// at the current height, which moves to a new value over 300 ms (at once in the optimized mode).
// Its preferred height is what the page reserves for it.
class AnimatedAppBar : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        double currentHeight = 0;
        double preferredHeight = 0;
        QWidget* alwaysVisible = nullptr; // taken
        QWidget* revealed = nullptr;      // taken
    };

    AnimatedAppBar(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    double preferredHeight() const { return m_settings.preferredHeight; }
    // The page's new current height.
    void setCurrentHeight(double height);
    double shownHeight() const { return m_shown; }
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }

    static constexpr int durationMs = 300;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeContent();

    KitContext& m_kit;
    Settings m_settings;
    double m_shown;
    QWidget* m_content = nullptr;
    QVariantAnimation m_animation;
};

} // namespace zanth
