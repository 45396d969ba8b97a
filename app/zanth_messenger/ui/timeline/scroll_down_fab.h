#pragma once

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class KitContext;
class ZanthBadgeCount;
class ZanthIconButton;
} // namespace zanth

namespace zanth::messenger {

// The round button that takes a list to its newest end, floating over the list's bottom-right
// corner, with a green count over its top edge while the count is above 0. The room's chat passes
// its unread count; the thread page passes none.
class ScrollDownFab : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 48;
    static constexpr int kHeight = 52;
    static constexpr int kButton = 40;
    // The button's top: the badge stands 4 above it, inside the widget, so it is never clipped.
    static constexpr int kButtonTop = 8;

    ScrollDownFab(KitContext& kit, std::function<void()> onPressed, QWidget* parent = nullptr);

    void setCount(std::optional<long long> count);
    std::optional<long long> count() const { return m_count; }
    ZanthBadgeCount* badge() const { return m_badge; }
    ZanthIconButton* button() const { return m_button; }

private:
    KitContext& m_kit;
    ZanthIconButton* m_button = nullptr;
    ZanthBadgeCount* m_badge = nullptr;
    std::optional<long long> m_count;
};

} // namespace zanth::messenger
