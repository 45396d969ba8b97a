#include "page_transition.h"

#include <cmath>

namespace zanth {

namespace {

// The desktop's page slide, and the story viewer's, in and out.
constexpr int kPageSlideMs = 300;
constexpr int kStorySlideMs = 300;
// A popup page's way in is a microsecond, less than a frame: it is there at once.
constexpr int kPopupInMs = 0;
constexpr int kPopupOutMs = 300;

} // namespace

PageTransition transitionOf(const RouterPage& page) {
    using Effect = PageTransition::Effect;
    if (page.isShell)
        return {};
    switch (page.type) {
    case PageType::popup:
        return {Effect::hold, kPopupInMs, kPopupOutMs, QEasingCurve::Linear};
    case PageType::sliding: {
        const QVariant& extra = page.state.extra;
        const bool fromLeft = extra.typeId() == QMetaType::Bool && !extra.toBool();
        return {fromLeft ? Effect::slideFromLeft : Effect::slideFromRight, kStorySlideMs, kStorySlideMs,
                QEasingCurve::Linear};
    }
    case PageType::material:
    case PageType::none:
        break;
    }
    if (page.flags.noTransition)
        return {};
    return {Effect::slideFromRight, kPageSlideMs, kPageSlideMs, QEasingCurve::OutCubic};
}

QRect transitionGeometry(const PageTransition& transition, double shown, const QRect& area) {
    const int offset = static_cast<int>(std::lround((1.0 - shown) * area.width()));
    switch (transition.effect) {
    case PageTransition::Effect::slideFromRight:
        return area.translated(offset, 0);
    case PageTransition::Effect::slideFromLeft:
        return area.translated(-offset, 0);
    case PageTransition::Effect::none:
    case PageTransition::Effect::hold:
        break;
    }
    return area;
}

} // namespace zanth
