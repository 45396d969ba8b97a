/*
 * Lays out the home page's settings from top to bottom: an introduction, a calendar block outside
 * the vesk flavour, and the appearance section. The page has no state or handlers of its own: the
 * link runs a callback from the context, and the background row works on a value of the service
 * store. What is shown is decided once, in the constructor, so a store registered later does not
 * appear until the page is opened again.
 */
#include "home_tab_settings_page.h"

#include "zanth_common/stores/settings/user_service_settings_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_settings/ui/settings_rows.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zanth::settings {

// The context is a parameter and is not kept, so nothing built here may capture it by reference;
// it is gone once the constructor returns.
HomeTabSettingsPage::HomeTabSettingsPage(SettingsPagesContext context, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("HomeTabSettingsPage"));
    KitContext& kit = *context.kit;
    themedBackground(kit, this, &ThemeColors::background);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(settingsAppBar(kit, QStringLiteral("Настройки главной"), context.close, this));
    QWidget* content = scrollingColumn(this, QStringLiteral("HomeTabSettingsContent"));
    auto* list = static_cast<QVBoxLayout*>(content->layout());

    // The style is given as a function of the theme, not as a fixed style, so that the text can be
    // styled again when the theme changes.
    auto* intro = themedText(
        kit, QStringLiteral("Здесь вы можете настроить отображение главной страницы"),
        [](const ZanthTheme& theme) { return theme.text(TextRole::bodyMedium); }, content);
    intro->setMaxLines(2);
    intro->setObjectName(QStringLiteral("HomeSettingsIntro"));
    auto* introRow = new QHBoxLayout;
    introRow->setContentsMargins(24, 16, 24, 16);
    introRow->addWidget(intro);
    list->addLayout(introRow);
    list->addWidget(divider(kit, content));

    // The whole block, its closing divider included, depends on the flavour, so leaving it out
    // does not put two dividers together.
    if (!context.isVesk) {
        auto* calendar = themedText(
            kit, QStringLiteral("Календарь"), [](const ZanthTheme& theme) { return theme.text(TextRole::bodyLarge); },
            content);
        calendar->setObjectName(QStringLiteral("HomeSettingsCalendar"));
        auto* calendarRow = new QHBoxLayout;
        calendarRow->setContentsMargins(24, 16, 24, 4);
        calendarRow->addWidget(calendar);
        list->addLayout(calendarRow);
        auto* link = new InkSurface(content);
        link->setObjectName(QStringLiteral("HomeSettingsCalendarLink"));
        // The surface has no text of its own, only a child label, so the name is set on the part
        // that takes the tap and the focus.
        link->setAccessibleName(QStringLiteral("Настроить"));
        auto* linkRowLayout = new QHBoxLayout(link);
        linkRowLayout->setContentsMargins(24, 4, 24, 12);
        linkRowLayout->addWidget(themedText(
            kit, QStringLiteral("Настроить"),
            [](const ZanthTheme& theme) {
                return theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().accentText));
            },
            link));
        linkRowLayout->addStretch(1);
        link->setOnTap(context.openCalendarViewSettings);
        FocusRing::attach(link);
        list->addWidget(link);
        list->addWidget(divider(kit, content));
    }

    list->addSpacing(8);
    list->addWidget(sectionHeader(kit, QStringLiteral("ОФОРМЛЕНИЕ"), {}, content));
    // Without the service store the section's header stays and its row is left out.
    if (UserServiceSettingsState* service = context.service)
        list->addWidget(settingRow(kit, service->animatedBackgroundAtHomePage(),
                                   QStringLiteral("HomeSettingsBackgroundRow"), false, content));
    list->addStretch(1);
    showServiceErrors(this, context.service, context.showError);
}

} // namespace zanth::settings
