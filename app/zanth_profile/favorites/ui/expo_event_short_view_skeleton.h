#pragma once

#include <QWidget>

namespace zanth {
class KitContext;
}

namespace zanth::profile {

// The loading placeholder of an event's banner: a shimmering block over the full width, 156 high
// with rounded corners of 16 (still in the optimised graphics mode).
class ExpoEventShortViewSkeleton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 156;
    explicit ExpoEventShortViewSkeleton(KitContext& kit, QWidget* parent = nullptr);
};

} // namespace zanth::profile
