/*
 * Decides which favourites tabs exist and drives their lists through the page's life.
 * favoritesTabs picks the tabs from the available sources, the store keeps them, initialize()
 * starts each source and dispose() tells each one that the page is leaving.
 */
#include "favorites_page_state_local.h"

#include "zanth_common/utils/async/spawn.h"

namespace zanth::profile {

QList<FavoritesTab> favoritesTabs(const FeatureSources& sources, bool isVesk) {
    const QList<FavoritesTab> all{
        {QStringLiteral("news"), QStringLiteral("Новости"), QStringLiteral("Вы не добавили в избранное ни одной новости"),
         sources.favoriteNews},
        {QStringLiteral("stories"), QStringLiteral("Истории"),
         QStringLiteral("Вы не добавили в избранное ни одной истории"), sources.favoriteStories},
        {QStringLiteral("events"), QStringLiteral("Мероприятия"),
         QStringLiteral("Вы не добавили в избранное ни одного мероприятия"), sources.favoriteActivities},
        {QStringLiteral("discounts"), QStringLiteral("Скидки и льготы"),
         QStringLiteral("Вы не добавили в избранное ни одной скидки или льготы"), sources.favoriteDiscounts},
    };
    QList<FavoritesTab> shown;
    for (const FavoritesTab& tab : all) {
        // The fixed order above survives the filtering. With isVesk set and no news source, the
        // result is empty.
        if (!tab.source || (isVesk && tab.key != QLatin1String("news")))
            continue;
        shown << tab;
    }
    return shown;
}

FavoritesPageStateLocal::FavoritesPageStateLocal(QList<FavoritesTab> tabs, QObject* parent)
    : QObject(parent), m_tabs(std::move(tabs)) {}

void FavoritesPageStateLocal::initialize() {
    for (const FavoritesTab& tab : m_tabs) {
        std::shared_ptr<FavoritesTabSource> source = tab.source;
        // Each start is its own task, so a slow list does not hold up the next.
        spawn(this, [source]() { return source->initialize(); }, "FavoritesPageStateLocal::initialize");
    }
}

void FavoritesPageStateLocal::dispose() {
    // The flag makes a second call harmless: leave() is sent to the sources once.
    if (m_disposed)
        return;
    m_disposed = true;
    for (const FavoritesTab& tab : m_tabs)
        tab.source->leave();
}

int FavoritesPageStateLocal::indexOf(const QString& key) const {
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_tabs[i].key == key)
            return i;
    }
    // Also the answer for an empty tab list, so 0 does not prove that a tab exists.
    return 0;
}

} // namespace zanth::profile
