/*
 * Shows a one-line caption centred in an ink surface that takes the tap. The constructor builds
 * the widgets first and then calls applyColours(), which sets the text's whole style and runs
 * again at each theme change.
 */
#include "zanth_skip_button.h"

#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>

namespace zanth {

QString ZanthSkipButton::caption() {
    return QStringLiteral("Пропустить");
}

ZanthSkipButton::ZanthSkipButton(KitContext& kit, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_kit(kit) {
    // Keeps the button at its size hint in both directions, so a layout does not stretch it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_surface = new InkSurface;
    m_surface->setObjectName(QStringLiteral("ZanthSkipButtonSurface"));
    // The toolkit's text button: at least 64 x 36.
    m_surface->setMinimumSize(64, 36);
    Decoration d;
    // A radius far beyond half the height asks for fully round ends.
    d.radii = CornerRadii::all(1e6);
    m_surface->setDecoration(d);
    // Without a callback the surface gets no tap handler.
    if (onTap)
        m_surface->setOnTap(std::move(onTap));
    outer->addWidget(m_surface);
    auto* row = new QHBoxLayout(m_surface);
    // The side padding adds 56, so a caption 80 wide asks for 136, well over the minimum of 64.
    row->setContentsMargins(28, 0, 28, 0);
    // The empty style is a placeholder until applyColours() below.
    m_text = new TextView(caption(), TextStyle());
    m_text->setMaxLines(1);
    row->addWidget(m_text, 0, Qt::AlignCenter);
    applyColours();
    connect(&m_kit, &KitContext::themeChanged, this, &ZanthSkipButton::applyColours);
}

void ZanthSkipButton::applyColours() {
    m_text->setStyle(m_kit.theme()
                         .text(TextRole::bodyLarge)
                         .withUnderline()
                         .withColour(qcolor(m_kit.theme().colors().hintText)));
}

} // namespace zanth
