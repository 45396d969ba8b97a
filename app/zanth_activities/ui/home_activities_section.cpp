/*
 * Assembles the deck's section: an info button and a card swiper over the caller's deck store,
 * both handed to one dashboard section that fills the widget. Taps leave through the callbacks in
 * Settings, and each of those may be null. The kit is captured by reference for later taps, so it
 * must outlive the widget.
 */
#include "home_activities_section.h"

#include "activity_row.h"

#include "zanth_activities/stores/cms_card_swiper_state.h"
#include "zanth_common/ui/components/card_swiper/zanth_card_swiper.h"
#include "zanth_common/ui/components/card_swiper/zanth_card_swiper_info.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_dashboard_section.h"
#include "zanth_common/ui/kit/zanth_icon_button.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QVBoxLayout>

namespace zanth::activities {

HomeActivitiesSection::HomeActivitiesSection(KitContext& kit, CmsCardSwiperState& deck, Settings settings,
                                             QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("HomeActivitiesSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(settings.padding);
    layout->setSpacing(0);

    ZanthIconButton::Settings info;
    info.icon = kInfoGlyph;
    info.iconSize = 20;
    info.size = 20;
    info.padding = QMargins(6, 6, 6, 6);
    info.iconColour = qcolor(kit.theme().colors().brandGreen);
    info.semanticLabel = QStringLiteral("Как пользоваться афишей");
    // Holds its own copy of the callback, since `settings` ends with the constructor. The sheet is
    // built anew on each tap, and only when there is a callback to take it; it has no parent, so
    // the receiver must take ownership.
    info.onTap = [&kit, show = settings.showSheet] {
        if (show)
            show(new ZanthCardSwiper::Info(kit));
    };
    auto* infoButton = new ZanthIconButton(kit, info);
    infoButton->setObjectName(QStringLiteral("HomeActivitiesSection__info"));
    m_info = infoButton;

    m_swiper = new ZanthCardSwiper(kit, deck, [open = settings.openActivity](qint64 id) {
        if (open)
            open(id);
    });
    m_swiper->setObjectName(QStringLiteral("HomeActivitiesSection__deck"));

    ZanthDashboardSection::Settings section;
    section.title = QStringLiteral("Афиша");
    section.afterTitle = infoButton;
    if (settings.showAll) {
        section.actionText = QStringLiteral("Все");
        section.onAction = [open = settings.openPoster] {
            if (open)
                open();
        };
    }
    section.child = m_swiper;
    section.contentPadding = QMargins(0, 16, 0, 0);
    auto* dashboard = new ZanthDashboardSection(kit, section, this);
    // Without an action m_all stays null, which allLink() passes on to its callers.
    if (FlatTextButton* all = dashboard->action()) {
        all->setObjectName(QStringLiteral("HomeActivitiesSection__all"));
        // The link shows the bare word "Все", so its focus stop gets a name that makes sense when
        // heard alone.
        nameStops(all, QStringLiteral("Все мероприятия афиши"));
        m_all = all;
    }
    layout->addWidget(dashboard);
}

} // namespace zanth::activities
