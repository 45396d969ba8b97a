#pragma once

#include <QBindable>
#include <QImage>
#include <QWidget>

class QVariantAnimation;

namespace zanth {
class KitContext;
}

namespace zanth::workspace {

// The home page's background: a radial gradient that drifts back and forth over 7 s while
// `animated` holds, the page colour otherwise.
class DynamicBackgroundContainer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 7000;

    DynamicBackgroundContainer(KitContext& kit, QBindable<bool> animated, QWidget* child, QWidget* parent = nullptr);

    bool isAnimating() const;
    // Where the drift stands, 0 to 1.
    double phase() const { return m_t; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    QVariantAnimation* m_animation = nullptr;
    static constexpr int kScale = 8;

    bool m_animated = false;
    double m_t = 0;
    QImage m_buffer;
};

} // namespace zanth::workspace
