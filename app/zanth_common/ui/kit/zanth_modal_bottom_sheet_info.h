#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/decoration.h"

#include <QWidget>

#include <optional>

namespace zanth {

class AppBarBack;
class BottomSheetSwiper;
class TextView;

// A ready information sheet: a title band with an optional back arrow, the text, an optional note
// with the info glyph, and an optional action button in the bottom action bar.
class ZanthModalBottomSheetInfo : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString title;
        QString text;
        std::optional<QString> note;
        bool ellipsisTitle = false;
        bool backButton = false;
        std::function<void()> onBack; // none: close the sheet
        bool centredTitle = true;
        QWidget* actionButton = nullptr; // taken
        std::optional<QColor> colour;    // none: the theme's background
        bool roundedAction = false;
        std::optional<int> actionTopPadding;
        std::optional<QList<BoxShadow>> actionShadows;
    };

    static constexpr char32_t kNoteGlyph = 59399;

    ZanthModalBottomSheetInfo(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* titleView() const { return m_title; }
    TextView* textView() const { return m_text; }
    TextView* noteView() const { return m_note; }
    AppBarBack* backButton() const { return m_back; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    KitContext& m_kit;
    Settings m_settings;
    TextView* m_title = nullptr;
    TextView* m_text = nullptr;
    TextView* m_note = nullptr;
    AppBarBack* m_back = nullptr;
    BottomSheetSwiper* m_swiper = nullptr;
};

} // namespace zanth
