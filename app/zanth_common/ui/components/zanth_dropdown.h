#pragma once

#include "zanth_common/models/settings_groups/ui_value_models.h"
#include "zanth_common/ui/kit/kit_context.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVariantAnimation;

namespace zanth {

class GlyphIcon;
class OverlayLayer;
class OverlayRoute;

// The kit's single-choice field: the hint until an option is chosen, then the hint as a small
// caption over the chosen title; a tap opens the options in a menu on the overlay layer. The
// chosen option stays the caller's: picks are only reported.
class ZanthDropdown : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kArrowGlyph = 59412;
    static constexpr int kArrowMs = 300;
    static constexpr int kItemHeight = 48;
    static constexpr int kBoxHeight = 56;
    // The menu's opening; its items fade in from a quarter to half of it.
    static constexpr int kOpenMs = 300;

    struct Settings {
        QList<ZanthDropdownOption> items;
        std::optional<ZanthDropdownOption> value;
        std::function<void(const ZanthDropdownOption&)> onChanged;
        QString hint;
        bool isExpanded = false;
        bool isDisabled = false;
        // None: the overlay layer of the field's window.
        OverlayLayer* overlay = nullptr;
    };

    ZanthDropdown(KitContext& kit, Settings settings, QWidget* parent = nullptr);
    ~ZanthDropdown() override;

    const Settings& settings() const { return m_settings; }
    void setValue(std::optional<ZanthDropdownOption> value);
    // The item equal to the value; none when there is no value or no equal item.
    std::optional<int> chosenIndex() const;
    bool isOpen() const { return m_isOpen; }
    // The open menu; null while closed.
    QWidget* menu() const;
    // The open menu's items' opacity now; 0 while closed.
    double itemsOpacity() const;
    GlyphIcon* arrow() const { return m_arrow; }
    QRect captionRect() const;
    QRect titleRect() const;

    void open();
    void close();

    // Where the open menu's card goes in a window (both in the overlay's coordinates): its body
    // under the field, as wide as the field or as the widest item, above the field when the list
    // does not fit below and there is more room above, and inside the window. listHeight gives the
    // list's height for a body width; the result takes the card's shadow in.
    static QRect menuPlace(const QRect& window, const QRect& field, const std::function<int(int)>& listHeight,
                           int widestItem);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void nameForReader();
    int widestTitle(const QFont& font) const;
    void setOpen(bool open);
    void pick(int index);
    OverlayLayer* overlay() const;

    KitContext& m_kit;
    Settings m_settings;
    bool m_isOpen = false;
    GlyphIcon* m_arrow = nullptr;
    QVariantAnimation* m_turn = nullptr;
    std::shared_ptr<OverlayRoute> m_route;
};

} // namespace zanth
