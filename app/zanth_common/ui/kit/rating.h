#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/standard_icon.h"

#include <QWidget>

#include <functional>

namespace zanth {

class InkSurface;

// One star of a rating: the standard sharp star, filled or empty, pressable unless read-only.
class RatingStar : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        bool filled = false;
        std::function<void()> onPress; // none: not pressable
        double size = 56;
        QColor filledColour;
        QColor emptyColour;
        StandardIconShape shape = StandardIconShape::starSharp;
    };

    explicit RatingStar(Settings settings, QWidget* parent = nullptr);

    bool isFilled() const { return m_settings.filled; }
    QColor colour() const { return m_settings.filled ? m_settings.filledColour : m_settings.emptyColour; }
    InkSurface* surface() const { return m_surface; }

private:
    Settings m_settings;
    InkSurface* m_surface = nullptr;
};

// Five stars spread across the width; star i is filled while i < value (the value clamped to
// 0..5). Pressing star i reports i + 1 unless the rating is read-only.
class Rating : public QWidget {
    Q_OBJECT
public:
    static constexpr int starCount = 5;
    using OnChanged = std::function<void(int stars)>;

    Rating(KitContext& kit, int value, OnChanged onChanged, bool readOnly = false, QWidget* parent = nullptr);

    int filledCount() const;
    QList<RatingStar*> stars() const { return m_stars; }

private:
    QList<RatingStar*> m_stars;
};

} // namespace zanth
