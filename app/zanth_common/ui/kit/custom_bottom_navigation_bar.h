#pragma once

#include "kit_context.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QList>
#include <QPair>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class InkSurface;

// The bottom bar of feature pages with sections of their own: one item per entry, in order, each
// an icon over its label, green when selected.
class CustomBottomNavigationBar : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        int selectedIndex = 0;
        std::function<void(int)> onTap;
        QList<QPair<QString, char32_t>> items; // label and glyph, in order
        std::optional<QColor> selectedColour; // none: the theme's green text
        std::optional<QColor> unselectedColour; // none: 0xFF1C1C1C / white
        std::optional<QColor> background;       // none: the theme's background
    };

    CustomBottomNavigationBar(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    int itemCount() const { return static_cast<int>(m_items.size()); }
    InkSurface* item(int index) const;
    // The colour the item draws its icon and label in.
    QColor itemColour(int index) const;
    QString itemLabel(int index) const;

    static constexpr int barHeight = 56;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitContext& m_kit;
    Settings m_settings;
    QList<InkSurface*> m_items;
};

} // namespace zanth
