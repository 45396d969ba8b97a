#pragma once

#include "kit_context.h"

#include <QWidget>

#include <functional>

namespace zanth {

class InkSurface;
class InfoCardSkeleton;

// A frame of a fixed height around a child, pressable with ink; only a skeleton while loading.
class ZanthInfoCard : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QWidget* child = nullptr; // taken
        std::function<void()> onTap;
        double height = 120;
        bool loading = false;
        double radius = 16;
    };

    ZanthInfoCard(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    InfoCardSkeleton* skeleton() const { return m_skeleton; }
    InkSurface* surface() const { return m_surface; }

    // Its height is its own, whatever the child's text would want.
    bool hasHeightForWidth() const override { return false; }

private:
    InfoCardSkeleton* m_skeleton = nullptr;
    InkSurface* m_surface = nullptr;
};

} // namespace zanth
