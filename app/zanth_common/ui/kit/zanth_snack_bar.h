#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/text_style.h"

#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

namespace zanth {

class InkSurface;
class TextView;
class ZanthIconButton;

// The transient message at the bottom of the window: a rounded bar with an optional icon or
// leading element, a text of at most 15 lines and an optional close button. The modals service
// places, times and replaces it; the bar itself only draws and reports taps.
class ZanthSnackBar : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString text;
        std::optional<QColor> backgroundColour;            // none: grey 0xFF969696
        std::optional<CornerRadii> borderRadius;           // none: 20 on every corner
        std::optional<std::chrono::milliseconds> duration; // none: 3 s
        std::optional<char32_t> iconData;
        QWidget* leading = nullptr; // taken; replaces the icon
        std::function<void()> onTap;
        std::optional<double> padding; // none: 20
        bool showCloseButton = false;
        std::function<void()> onClose; // the close button's action
        std::optional<TextStyle> textStyle;
        // Above the window's bottom edge; none: 16 (a page shown with the main menu gives the
        // app's default bottom padding).
        std::optional<int> bottomDistance;
    };

    static constexpr int kMaxLines = 15;
    static constexpr QMargins kInnerInsets{24, 4, 24, 4};
    static constexpr int kBottomDistance = 16;
    static constexpr char32_t kCloseGlyph = 59397;

    ZanthSnackBar(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    std::chrono::milliseconds duration() const;
    const Settings& settings() const { return m_settings; }
    TextView* textView() const { return m_text; }
    ZanthIconButton* closeButton() const { return m_close; }
    InkSurface* bar() const { return m_bar; }
    int bottomDistance() const { return m_settings.bottomDistance.value_or(kBottomDistance); }
    // A downward drag past this many pixels dismisses the bar, as its close button does.
    static constexpr int kSwipeDismiss = 24;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void dismiss();
    int m_pressY = -1;
    int m_dragged = 0;
    KitContext& m_kit;
    Settings m_settings;
    InkSurface* m_bar = nullptr;
    TextView* m_text = nullptr;
    ZanthIconButton* m_close = nullptr;
};

} // namespace zanth
