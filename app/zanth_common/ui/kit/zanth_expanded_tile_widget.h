#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <QVariantAnimation>

#include <functional>

class QGraphicsOpacityEffect;

namespace zanth {

class ZanthRotatedIcon;

// An expandable row: the header beside a green chevron, and under it the body, shown while the
// owner says the tile is expanded. A tap turns the chevron and runs the callback, in which the
// owner flips its flag and calls setExpanded(); the body then fades and grows in (540 ms) or out
// (300 ms). The chevron turns on taps alone, so an owner creating the tile expanded gets a
// chevron that points the wrong way.
class ZanthExpandedTileWidget : public InkSurface {
    Q_OBJECT
public:
    struct Settings {
        QWidget* header = nullptr; // taken
        QWidget* body = nullptr;   // taken
        bool isExpanded = false;
        std::function<void()> onTap;
    };

    static constexpr char32_t chevronGlyph = 59412;
    static constexpr int collapseMs = 300;
    static constexpr int expandMs = 540;

    ZanthExpandedTileWidget(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    // The owner's flag after a tap; a change cross-fades the body.
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_settings.isExpanded; }
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }
    ZanthRotatedIcon* chevron() const { return m_chevron; }
    QWidget* body() const { return m_settings.body; }
    // 0 collapsed .. 1 expanded: the body's share of its height now.
    double bodyProgress() const { return m_progress; }
    double bodyOpacity() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int headerHeight(int width) const;
    int bodyHeight(int width) const;
    void place();
    void applyProgress(double linear);

    KitContext& m_kit;
    Settings m_settings;
    QWidget* m_headerBox = nullptr;
    ZanthRotatedIcon* m_chevron = nullptr;
    QWidget* m_bodyClip = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    double m_progress;
    bool m_expanding = false;
    double m_linear = 0; // time through the running cross-fade, 0..1
    QVariantAnimation m_animation;
};

} // namespace zanth
