/*
 * Fills the tabbed part of the home page, rebuilding it whole when the current tab or the need for
 * a password entry changes. With mail disabled in the page state it shows just the sign-in card;
 * otherwise it lists the tabs for which there is a source, fits the stored index to that list and
 * creates the section of the selected tab. Sections of other tabs do not exist meanwhile, so a
 * tab's widgets keep no state of their own across a switch.
 */
#include "home_tabs_section.h"

#include "home_dazez_sections.h"
#include "home_news_section.h"
#include "zanth_common/stores/home/home_sources.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_link.h"
#include "zanth_common/ui/kit/zanth_tab_bar.h"
#include "zanth_common/ui/primitives/flow_layout.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_workspace/home/stores/home_page_state.h"
#include "zanth_workspace/home/stores/home_tabs_state.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace zanth::workspace {

namespace {

// "Dazez Notes" with the sign-in line, on a rounded card.
class DazezNotesCard : public QWidget {
public:
    DazezNotesCard(KitContext& kit, std::function<void()> passEntry, const QString& updated, QWidget* parent)
        : QWidget(parent), m_kit(kit) {
        setObjectName(QStringLiteral("HomeDazezNotesCard"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(8);
        layout->addWidget(themedText(
            kit, QStringLiteral("Dazez Notes"), [](const ZanthTheme& t) { return t.text(TextRole::titleMedium); }, this));
        auto* value = themedText(
            kit, updated,
            [](const ZanthTheme& t) {
                return t.text(TextRole::bodySmall).withColour(qcolor(t.colors().typographyGrey));
            },
            this);
        value->setObjectName(QStringLiteral("HomeDazezNotesUpdated"));
        value->setMaxLines(2);
        value->setEllipsis(true);
        layout->addWidget(value);
        // One sentence with the link in its middle; it wraps between its words on a narrow card.
        auto* sentence = new QWidget(this);
        auto* flow = new FlowLayout(sentence, 4, 2);
        flow->setContentsMargins(0, 0, 0, 0);
        // One style function serves both halves of the sentence, so they cannot drift apart around
        // the link; themedText gets the function, not a finished style.
        const ThemedTextStyle body = [](const ZanthTheme& t) { return t.text(TextRole::bodyMedium); };
        flow->addWidget(themedText(kit, QStringLiteral("Для отображения ваших встреч и писем"), body, sentence));
        ZanthLink::Settings link;
        link.text = QStringLiteral("авторизуйтесь");
        link.onTap = std::move(passEntry);
        auto* signIn = new ZanthLink(kit, link, sentence);
        signIn->setObjectName(QStringLiteral("HomeDazezNotesSignIn"));
        flow->addWidget(signIn);
        flow->addWidget(themedText(kit, QStringLiteral("в сервисах"), body, sentence));
        layout->addWidget(sentence);
        // This repaints the background, whose colour paintEvent reads from the theme each time.
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(qcolor(m_kit.theme().colors().background));
        painter.drawRoundedRect(rect(), 16, 16);
    }

private:
    KitContext& m_kit;
};

} // namespace

// Fits a stored index to the tabs now present: index 2 with two tabs gives 1, and -1 gives 0. The
// inner max keeps the upper bound at 0 when there are no tabs, because std::clamp is undefined if
// its upper bound is below its lower one.
int HomeTabsSection::shownIndex(int tabIndex, int shown) {
    return std::clamp(tabIndex, 0, std::max(0, shown - 1));
}

HomeTabsSection::HomeTabsSection(KitContext& kit, HomePageState& state, HomeTabsState& tabs,
                                 HomeNavigation navigation, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(state), m_tabs(tabs), m_navigation(std::move(navigation)) {
    setObjectName(QStringLiteral("HomeTabsSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 0);
    layout->setSpacing(8);
    // Stands in for the password property when there is no notes source, so that one binding list
    // serves both cases. It is static because a QBindable only points at its property, which must
    // outlive the binding.
    static QProperty<bool> never{false};
    HomeDazezNotesSource* notes = state.sources().dazezNotes.get();
    bindAll(this, {tabs.bindableCurrentTab(), notes ? notes->bindablePassEntryRequired() : QBindable<bool>(&never)},
            [this] { rebuild(); });
}

void HomeTabsSection::rebuild() {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Both pointed at widgets deleted just above. The sign-in path returns without setting them
    // again, and `m_shown` also stays null when the selected tab has no source.
    m_bar = nullptr;
    m_shown = nullptr;
    if (!m_state.isMailEnabled()) {
        HomeCalendarSource* calendar = m_state.sources().calendar.get();
        // Without a calendar source an invalid time is passed, which lastUpdateText turns into
        // "Обновлено: неизвестно".
        auto* card = new DazezNotesCard(
            m_kit, m_navigation.passEntry,
            lastUpdateText(calendar ? calendar->bindableLastSuccessUpdate().value() : QDateTime()), this);
        layout->addWidget(card);
        layout->setContentsMargins(24, 24, 24, 24);
        return;
    }
    // The layout outlives each rebuild, so the margins the sign-in card set must be undone here.
    // The sides are 0 because the tab bar and the holder each bring their own 24.
    layout->setContentsMargins(0, 24, 0, 0);
    // Without a mail source the tabs are those of the hidden mail.
    const bool mail = m_tabs.isMailEnabled() && m_state.sources().mail;
    QStringList titles = {homeTabTitle(HomeTabType::calendar)};
    if (mail)
        titles << homeTabTitle(HomeTabType::mail);
    // The news come last: without their source the other tabs keep their places.
    if (m_state.sources().news)
        titles << homeTabTitle(HomeTabType::news);
    // The list can be shorter than the stored index expects: with calendar and news alone, index 2
    // becomes 1, which is still the news.
    const int index = shownIndex(m_tabs.tabIndex(), int(titles.size()));
    ZanthTabBar::Settings bar;
    bar.titles = titles;
    bar.selectedIndex = index;
    bar.padding = QMargins(24, 0, 24, 0);
    HomeTabsState* tabs = &m_tabs;
    bar.onTap = [tabs](int tapped) { spawn(tabs, tabs->setCurrentTab(tapped), "HomeTabsState::setCurrentTab"); };
    m_bar = new ZanthTabBar(m_kit, bar, this);
    m_bar->setObjectName(QStringLiteral("HomeTabBar"));
    layout->addWidget(m_bar);
    // The body is chosen by title and not by index, because positions shift: index 1 is the mail
    // when it is shown and the news when it is not. This needs the tab titles to differ from one
    // another.
    const QString last = titles.at(index);
    auto* holder = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(24, 0, 24, 0);
    const FeatureSources& sources = m_state.sources();
    if (last == homeTabTitle(HomeTabType::calendar)) {
        if (sources.calendar)
            m_shown = new HomeDazezCalendarSection(m_kit, *sources.calendar, m_tabs, m_navigation, holder);
    } else if (last == homeTabTitle(HomeTabType::mail)) {
        if (sources.mail)
            m_shown = new HomeMailSection(m_kit, *sources.mail, holder);
    } else {
        // Reached only for the news title, which is added only when the news source exists. The
        // section goes in without a title and with at most two cards.
        m_shown = new HomeNewsSection(m_kit, m_state, m_navigation, false, 2, holder);
    }
    // A tab without a section still gets its empty holder under the bar.
    if (m_shown)
        holderLayout->addWidget(m_shown);
    layout->addWidget(holder);
}

} // namespace zanth::workspace
