/*
 * Builds two 60 x 60 buttons around a centred white icon. The first gives an InkSurface a circular
 * gradient and the tap; the second paints its own two-layer face and wraps it in a ZanthClickable,
 * which takes the tap and the press scaling. In both, the outer widget fixes the size and holds
 * its child in a layout without margins, so the child covers the whole square.
 */
#include "zanth_floating_action_button.h"

#include "zanth_clickable.h"
#include "zanth_common/ui/primitives/focus_order.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

namespace {

Gradient accentGradient(const ZanthTheme& theme) {
    return Gradient::horizontal(qcolor(theme.colors().accentGradientStart),
                                qcolor(theme.colors().accentGradientEnd));
}

// The neumorphism button's face: a brand-green pill with a gradient pill 2 inside it.
class NeumorphismFace : public QWidget {
public:
    explicit NeumorphismFace(KitContext& kit) : m_kit(kit) {
        // Both layers take their colours from the theme while painting, so a repaint is enough
        // after a change.
        connect(&m_kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Decoration rim;
        rim.fill = qcolor(m_kit.theme().colors().brandGreen);
        rim.radii = CornerRadii::all(100);
        decoration::paint(p, QRectF(rect()), rim);
        // Painted second, over the rim: the inset of 2 leaves a face of 56 x 56 in a 60 x 60
        // button, and a green ring 2 wide around it.
        Decoration face;
        face.gradient = accentGradient(m_kit.theme());
        face.radii = CornerRadii::all(100);
        decoration::paint(p, QRectF(rect()).adjusted(2, 2, -2, -2), face);
    }

private:
    KitContext& m_kit;
};

} // namespace

ZanthFloatingActionButton::ZanthFloatingActionButton(KitContext& kit, std::function<void()> onTap,
                                                     char32_t icon, QWidget* parent)
    : QWidget(parent) {
    setFixedSize(side, side);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_surface = new InkSurface;
    m_surface->setObjectName(QStringLiteral("ZanthFloatingActionButtonSurface"));
    Decoration d;
    d.circle = true;
    d.gradient = accentGradient(kit.theme());
    m_surface->setDecoration(d);
    // Calling an empty std::function throws, so without a callback the surface gets no tap handler
    // at all.
    if (onTap)
        m_surface->setOnTap(std::move(onTap));
    // The surface was created without a parent; adding it to the layout makes this widget its
    // owner.
    outer->addWidget(m_surface);
    auto* inner = new QVBoxLayout(m_surface);
    inner->setContentsMargins(0, 0, 0, 0);
    auto* glyph = new GlyphIcon(ZanthTheme::iconFamily(), icon, 22, qcolor(kit.theme().colors().white));
    inner->addWidget(glyph, 0, Qt::AlignCenter);
    // It stands over the page's lower rows and is read after them.
    markReadsLast(this);
}

ZanthNeumorphismButton::ZanthNeumorphismButton(KitContext& kit, std::function<void()> onTap, char32_t icon,
                                               QWidget* parent)
    : QWidget(parent) {
    setFixedSize(side, side);
    auto* face = new NeumorphismFace(kit);
    auto* inner = new QVBoxLayout(face);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(new GlyphIcon(ZanthTheme::iconFamily(), icon, 22, qcolor(kit.theme().colors().white)), 0,
                     Qt::AlignCenter);
    ZanthClickable::Settings s;
    s.onTap = std::move(onTap);
    // Transparent and 0 wide, the border adds no line of its own; its radii are those of the face.
    s.border = ZanthClickableBorder{CornerRadii::all(100), Qt::transparent, 0};
    s.scaleOnPress = true;
    m_clickable = new ZanthClickable(kit, face, s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_clickable);
}

} // namespace zanth
