#pragma once

#include "flat_text_button.h"
#include "kit_context.h"

namespace zanth {

// The text link: green text in the large body style, wrapping, after an optional leading element
// and 8 px; a flat button as small as its content.
class ZanthLink : public FlatTextButton {
    Q_OBJECT
public:
    struct Settings {
        QString text;
        QWidget* leading = nullptr; // taken
        std::function<void()> onTap;
        QMargins padding;
    };

    ZanthLink(KitContext& kit, Settings settings, QWidget* parent = nullptr);
};

// The insurer's personal account: opens its address (a deployment setting) through the hooks.
class ZanthInsurerAccountLink : public ZanthLink {
    Q_OBJECT
public:
    explicit ZanthInsurerAccountLink(KitContext& kit, QWidget* parent = nullptr);
};

// The insurer's application; it opens nothing in this program.
class ZanthInsurerAppLink : public QWidget {
    Q_OBJECT
public:
    explicit ZanthInsurerAppLink(KitContext& kit, QWidget* parent = nullptr);

    ZanthLink* link() const { return m_link; }

private:
    ZanthLink* m_link = nullptr;
};

} // namespace zanth
