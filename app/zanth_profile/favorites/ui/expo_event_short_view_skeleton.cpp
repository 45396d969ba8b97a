/*
 * Lays out a single skeleton card as the placeholder of one event, used both for the first load
 * and under the list.
 */
#include "expo_event_short_view_skeleton.h"

#include "zanth_common/ui/kit/skeleton_shapes.h"

#include <QVBoxLayout>

namespace zanth::profile {

ExpoEventShortViewSkeleton::ExpoEventShortViewSkeleton(KitContext& kit, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ExpoEventShortViewSkeleton"));
    setAccessibleName(QStringLiteral("Загрузка"));
    auto* layout = new QVBoxLayout(this);
    // With 8 above and below the block of 156, the placeholder asks for 172 in height.
    layout->setContentsMargins(24, 8, 24, 8);
    ZanthSkeletonCards::Settings block;
    block.count = 1;
    block.cardHeight = kHeight;
    block.radius = 16;
    block.spacingAfterLast = false;
    layout->addWidget(new ZanthSkeletonCards(kit, block, this));
}

} // namespace zanth::profile
