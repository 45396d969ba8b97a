#pragma once

#include "kit_context.h"
#include "zanth_common/ui/primitives/key_press.h"

#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {

class TextView;

// A bullet row: a 4 px green dot beside the top line, then the text in the large body style.
class ZanthPointedListItem : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString text;
        std::optional<QColor> textColour; // none: the large body style's colour
        QMargins padding{24, 0, 24, 12};
    };

    ZanthPointedListItem(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    TextView* textView() const { return m_text; }
    QWidget* dot() const { return m_dot; }

private:
    TextView* m_text = nullptr;
    QWidget* m_dot = nullptr;
};

// A bullet row in brand green that runs its callback when clicked anywhere, or on Enter or Space
// once Tab reached it (a link to a screen reader); without a callback it only shows.
class ZanthPointedLinkListItem : public ZanthPointedListItem {
    Q_OBJECT
public:
    ZanthPointedLinkListItem(KitContext& kit, const QString& text, std::function<void()> onTap,
                             QWidget* parent = nullptr);

    bool isTappable() const { return static_cast<bool>(m_onTap); }

protected:
    // For rows that make their callback after they are built.
    void setOnTap(std::function<void()> onTap);
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    KeyPress::Press keyPress();

    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace zanth
