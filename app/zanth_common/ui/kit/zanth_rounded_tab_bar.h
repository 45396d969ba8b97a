#pragma once

#include "kit_context.h"

#include <QList>
#include <QWidget>

#include <functional>

class QScrollArea;

namespace zanth {

class TextView;
class ZanthClickable;
class ZanthIconButton;

struct ZanthRoundedTabBarItem {
    QString title;
    bool removable = false;
    std::function<void()> onRemove; // none: no close button
};

// A sideways-scrolling row of rounded filter chips, the selected one green; a chip with a remove
// callback carries a small cross.
class ZanthRoundedTabBar : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QList<ZanthRoundedTabBarItem> items;
        int selectedIndex = 0;
        std::function<void(int)> onTap;
    };

    static constexpr int stripHeight = 30;
    static constexpr char32_t closeGlyph = 59397;

    ZanthRoundedTabBar(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    int itemCount() const { return static_cast<int>(m_items.size()); }
    ZanthClickable* item(int index) const;
    TextView* title(int index) const;
    // Null for an item without a remove callback.
    ZanthIconButton* removeButton(int index) const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Item {
        ZanthClickable* clickable = nullptr;
        TextView* title = nullptr;
        ZanthIconButton* remove = nullptr;
    };
    QList<Item> m_items;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_strip = nullptr;
};

} // namespace zanth
