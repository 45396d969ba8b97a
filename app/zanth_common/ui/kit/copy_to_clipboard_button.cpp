/*
 * Builds a tappable caption that hands its text to the kit for copying. Without a value the
 * constructor stops early and leaves both child pointers null, which is how showsValue() and
 * sizeHint() recognise the empty state.
 */
#include "copy_to_clipboard_button.h"

#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QVBoxLayout>

namespace zanth {

CopyToClipboardButton::CopyToClipboardButton(KitContext& kit, std::optional<QString> value,
                                             std::optional<QString> semanticLabel, QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Trimming serves the blank test alone: the value is shown and copied with its outer spaces.
    if (!value || value->trimmed().isEmpty()) {
        setFixedSize(0, 0);
        return;
    }
    if (semanticLabel && !semanticLabel->trimmed().isEmpty()) {
        setObjectName(*semanticLabel);
        setAccessibleName(*semanticLabel);
    }
    m_surface = new InkSurface;
    m_surface->setDecoration(Decoration{std::nullopt, std::nullopt, CornerRadii::all(1e6), false, {}, {}});
    const QString text = *value;
    // The text is captured by copy but the kit by reference, so the kit must outlive this widget.
    m_surface->setOnTap([&kit, text] { kit.copyToClipboard(text); });
    auto* inner = new QVBoxLayout(m_surface);
    inner->setContentsMargins(16, 0, 16, 16);
    TextStyle style = kit.theme().text(TextRole::bodyLarge).withSize(16);
    style.colour = qcolor(kit.theme().colors().secondaryText);
    m_caption = new TextView(text, style);
    m_caption->setAlignment(Qt::AlignHCenter);
    m_caption->setObjectName(QStringLiteral("CopyToClipboardButtonText"));
    inner->addWidget(m_caption);
    outer->addWidget(m_surface);
}

QSize CopyToClipboardButton::sizeHint() const {
    // Matches the fixed zero size set for an absent value.
    if (!m_surface)
        return QSize(0, 0);
    return QWidget::sizeHint();
}

} // namespace zanth
