/*
 * Stacks an optional error text over an optional retry control, each built only if its setting is
 * present. The accessors return null for a part that was not built.
 */
#include "zanth_retry_view.h"

#include "theme_follow.h"
#include "zanth_action_button.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_icon_button.h"

#include <QVBoxLayout>

namespace zanth {

ZanthRetryView::ZanthRetryView(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent) {
    // The size hint is the upper limit in both directions, so a layout with room to spare does not
    // stretch the block.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // This tests whether a text was given, not whether it has characters: an empty string still
    // creates the view and its spacing.
    if (settings.errorText) {
        // The style is passed as a function of the theme, so it can be worked out afresh for
        // whichever theme it is handed.
        m_error = themedText(
            kit, *settings.errorText,
            [](const ZanthTheme& now) {
                return now.text(TextRole::titleLarge).withSize(14).withColour(qcolor(now.colors().errorText));
            },
            nullptr);
        m_error->setAlignment(Qt::AlignHCenter);
        m_error->setObjectName(QStringLiteral("retryError"));
        column->addWidget(m_error, 0, Qt::AlignHCenter);
        column->addSpacing(4);
    }
    // Must stay ahead of the naming below, which uses m_retry without a null check, and ahead of
    // the moves that empty onRetry.
    if (!settings.onRetry)
        return;
    if (settings.buttonType == ZanthRetryViewButtonType::icon) {
        ZanthIconButton::Settings b;
        b.icon = retryGlyph;
        b.iconSize = 20;
        b.size = 20;
        b.padding = QMargins(8, 8, 8, 8);
        b.onTap = std::move(settings.onRetry);
        m_retry = new ZanthIconButton(kit, b);
    } else {
        ZanthActionButton::Settings b;
        b.text = settings.buttonText;
        b.type = ZanthActionButtonType::outlined;
        b.height = 36;
        b.horizontalPadding = 12;
        b.verticalPadding = 4;
        b.onTap = std::move(settings.onRetry);
        m_retry = new ZanthActionButton(kit, b);
    }
    // Both kinds of control share one object name, so a lookup by name works whichever was chosen.
    m_retry->setObjectName(QStringLiteral("retryButton"));
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
}

} // namespace zanth
