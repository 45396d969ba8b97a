/*
 * Builds the bar's back arrow by filling an icon button's settings and placing the button in a row
 * whose left margin is the inset. A tap runs the caller's callback or, without one, pops the page
 * through the kit hooks.
 */
#include "app_bar_back.h"

#include "zanth_icon_button.h"
#include "zanth_kit_hooks.h"

#include <QHBoxLayout>
#include <QPointer>

namespace zanth {

AppBarBack::AppBarBack(KitContext& kit, Settings settings, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (settings.semanticLabel) {
        setObjectName(*settings.semanticLabel);
        setAccessibleName(*settings.semanticLabel);
    }
    if (settings.key)
        setProperty("key", *settings.key);
    ZanthIconButton::Settings b;
    b.icon = backGlyph;
    b.iconSize = 20;
    b.size = 20;
    b.padding = QMargins(8, 8, 8, 8);
    b.iconColour = settings.arrowColour;
    b.background = settings.background;
    // The surface takes the focus: a screen reader reads it by this.
    b.tooltip = QStringLiteral("Назад");
    if (settings.onTap) {
        b.onTap = std::move(settings.onTap);
    } else {
        // The guarded pointer turns a tap that arrives after this widget is gone into nothing. The
        // kit is held by reference and must outlive the button.
        QPointer<AppBarBack> self(this);
        b.onTap = [&kit, self] {
            if (self)
                kit_hooks::pop(kit, self);
        };
    }
    m_button = new ZanthIconButton(kit, b);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(settings.leftInset, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
}

} // namespace zanth
