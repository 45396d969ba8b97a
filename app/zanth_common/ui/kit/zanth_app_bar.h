#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/text_style.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class AppBarBack;
class TextView;

// The standard bar of a page: a leading back arrow (or the caller's element), the title centred
// with an optional second line, the actions followed by 8 px, and an optional bottom part (a tab
// bar) under the toolbar. Its preferred height is the toolbar's plus the bottom part's.
class ZanthAppBar : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString title;
        int titleMaxLines = 1;
        std::optional<TextStyle> titleStyle; // none: the small headline style in the foreground colour
        QWidget* secondTitleLine = nullptr;  // taken; the title then keeps to one line
        std::optional<QColor> foreground;    // title and arrow; none: the theme's colours
        std::optional<QColor> background;    // none: the theme's background
        std::function<void()> onBack;        // none: close the page
        bool hideBackButton = false;
        QWidget* leading = nullptr; // taken; replaces the back arrow
        std::optional<int> leadingWidth;
        std::optional<QString> backButtonKey;
        // Kept for callers: without a router there is no leading element the bar could add itself.
        bool implyLeading = true;
        QList<QWidget*> actions;   // taken
        QWidget* bottom = nullptr; // taken; its size hint is its preferred height
        int toolbarHeight = 56;
        double elevation = 8;
        bool shadow = true;
    };

    ZanthAppBar(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    int preferredHeight() const;
    // The shadow of the bar: white at 70 % in the light theme; none in the dark theme, where the
    // toolkit's black applies.
    static std::optional<QColor> calculateShadowColor(const ZanthTheme& theme);
    // What this bar's shadow is drawn in: transparent with the shadow flag off.
    QColor shadowColour() const;
    // The toolbar height that fits the title on at most maxLines lines at the screen width.
    static double calculateToolbarHeight(const ZanthTheme& theme, double screenWidth, const QString& title,
                                         int maxLines, std::optional<double> horizontalPadding = {},
                                         std::optional<TextStyle> titleStyle = {});

    TextView* titleView() const { return m_title; }
    QWidget* titleColumn() const { return m_titleColumn; }
    // The back arrow, when the bar made one.
    AppBarBack* backButton() const { return m_back; }
    QWidget* leadingWidget() const { return m_leading; }
    // The actions with their trailing gap; null without actions.
    QWidget* actionsBox() const { return m_actions; }
    QWidget* bottom() const { return m_settings.bottom; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    void applyShadow();

    KitContext& m_kit;
    Settings m_settings;
    QWidget* m_leading = nullptr;
    AppBarBack* m_back = nullptr;
    QWidget* m_titleColumn = nullptr;
    TextView* m_title = nullptr;
    QWidget* m_actions = nullptr;
};

} // namespace zanth
