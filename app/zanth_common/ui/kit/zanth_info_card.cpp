/*
 * Fills a frame of fixed height with either a skeleton or a pressable surface holding the child;
 * the choice is made once, in the constructor.
 */
#include "zanth_info_card.h"

#include "skeleton_shapes.h"
#include "zanth_common/ui/primitives/ink_surface.h"

#include <QVBoxLayout>

#include <cmath>

namespace zanth {

ZanthInfoCard::ZanthInfoCard(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    setFixedHeight(static_cast<int>(std::lround(settings.height)));
    if (settings.loading) {
        // The card owns the child even when it will not show it, so it is deleted here and the
        // caller must not use it afterwards. Deleting null does nothing.
        delete settings.child;
        m_skeleton = new InfoCardSkeleton(kit, settings.height, settings.radius);
        outer->addWidget(m_skeleton);
        // From here surface() stays null; when not loading, skeleton() does.
        return;
    }
    m_surface = new InkSurface;
    Decoration look;
    look.fill = qcolor(kit.theme().colors().background);
    look.border = Border{kit.theme().isDark() ? QColor(Qt::black) : QColor(Qt::white), 2};
    look.radii = CornerRadii::all(settings.radius);
    m_surface->setDecoration(look);
    if (settings.onTap)
        m_surface->setOnTap(settings.onTap);
    outer->addWidget(m_surface);
    if (settings.child) {
        auto* inner = new QVBoxLayout(m_surface);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(settings.child);
    }
}

} // namespace zanth
