#pragma once

#include "zanth_common/stores/home/home_sources.h"

#include <QList>
#include <QObject>
#include <QString>

namespace zanth::profile {

// One tab of the favourites page: its key, title, empty text and the module's list.
struct FavoritesTab {
    QString key;
    QString title;
    QString emptyText;
    std::shared_ptr<FavoritesTabSource> source;
};

// The tabs in their order; a tab whose module gave no list is left out. The Vesk flavour has the
// news alone.
QList<FavoritesTab> favoritesTabs(const FeatureSources& sources, bool isVesk);

// The favourites page's store: it starts the tabs' lists when the page opens and lets the stories
// put their home filter back when it closes.
class FavoritesPageStateLocal : public QObject {
    Q_OBJECT
public:
    explicit FavoritesPageStateLocal(QList<FavoritesTab> tabs, QObject* parent = nullptr);

    // Each list's first page, news, stories, events and discounts, without waiting for any.
    void initialize();
    void dispose();
    const QList<FavoritesTab>& tabs() const { return m_tabs; }
    // The index of the key, or 0 for a key of no tab.
    int indexOf(const QString& key) const;

private:
    QList<FavoritesTab> m_tabs;
    bool m_disposed = false;
};

} // namespace zanth::profile
