#include "zanth_back_button.h"

#include "flat_text_button.h"
#include "zanth_common/ui/primitives/glyph_icon.h"

#include <QVBoxLayout>

namespace zanth {

namespace {

// The chevron of the standard icon set; the icon font holds the same picture here.
constexpr char32_t backChevronGlyph = 59734;

} // namespace

ZanthBackButton::ZanthBackButton(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const ZanthTheme& theme = kit.theme();
    FlatTextButton::Settings b;
    b.text = settings.label;
    b.style = theme.text(TextRole::bodyLarge).withSize(16).withWeight(settings.fontWeight);
    b.onTap = std::move(settings.onTap);
    b.fadeWhenDisabled = true; // the label takes the button's colour
    if (!settings.hideIcon) {
        QColor colour = b.style.colour;
        if (!b.onTap)
            colour.setAlphaF(colour.alphaF() * 0.38f);
        auto* chevron = new GlyphIcon(ZanthTheme::iconFamily(), backChevronGlyph, 24, colour);
        chevron->setFixedSize(24, 24);
        b.leading = chevron;
    }
    m_button = new FlatTextButton(b);
    m_button->setObjectName(QStringLiteral("ZanthBackButton"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
}

} // namespace zanth
