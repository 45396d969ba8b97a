#pragma once

#include "zanth_common/stores/workspace_tabs.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class GlyphIcon;
class KitContext;
class TextView;
class WorkspaceState;
class ZanthBadgeCount;

// Whether a layout is the narrowest supported one (at most 360 wide).
bool isMinimalSupportSreenWidth(int layoutWidth);

// One tab of the main menu: its glyph (with a count badge), a gap and its title, in a square of
// 64 on the narrowest layouts and 70 otherwise; green while its tab is the current one. A Tab stop
// that Enter or Space opens, read as a page tab.
class MainMenuTabButton : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        Tabs tab = Tabs::home;
        // A glyph that replaces the tab's own.
        std::optional<char32_t> icon;
        int count = 0;
        QString semanticLabel;
        std::function<void()> onTap;
    };

    MainMenuTabButton(KitContext& kit, WorkspaceState& workspace, Settings settings,
                      QWidget* parent = nullptr);

    static QString title(Tabs tab);
    static char32_t glyph(Tabs tab);
    Tabs tab() const { return m_settings.tab; }
    QColor colour() const;
    void setCount(int count);
    // The width of the layout the button sits in decides its square.
    void setLayoutWidth(int width);
    int side() const { return isMinimalSupportSreenWidth(m_layoutWidth) ? 64 : 70; }
    QSize sizeHint() const override { return {side(), side()}; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColour();
    void place();

    KitContext& m_kit;
    WorkspaceState& m_workspace;
    Settings m_settings;
    int m_layoutWidth = 1280;
    GlyphIcon* m_icon = nullptr;
    ZanthBadgeCount* m_badge = nullptr;
    TextView* m_title = nullptr;
};

} // namespace zanth
