#pragma once

#include "home_navigation.h"

#include "zanth_messenger/models/messenger_known_channel.h"

#include <QWidget>

#include <functional>

namespace zanth {
class KitContext;
class ZanthDashboardCard;
} // namespace zanth

namespace zanth::workspace {

// "Моя доска" of the office flavour: four shortcut cards in two columns, the tall ones at the top
// left and the bottom right.
class HomeDashboardSectionZanth : public QWidget {
    Q_OBJECT
public:
    HomeDashboardSectionZanth(KitContext& kit, HomeNavigation navigation, QWidget* parent = nullptr);
    QList<ZanthDashboardCard*> cards() const { return m_cards; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeCards();

    QWidget* m_grid = nullptr;
    QList<ZanthDashboardCard*> m_cards;
};

// "Моя доска" of the Vesk flavour: two cards side by side over a wide one.
class HomeDashboardSectionVesk : public QWidget {
    Q_OBJECT
public:
    // The student portal's and the recruiting site's origins.
    struct Links {
        QString studentPortal;
        QString recruiting;
    };
    HomeDashboardSectionVesk(KitContext& kit, HomeNavigation navigation, Links links, QWidget* parent = nullptr);
    QList<ZanthDashboardCard*> cards() const { return m_cards; }

    static QString certificatesUrl(const QString& studentPortal);
    static QString internshipsUrl(const QString& recruiting);

private:
    QList<ZanthDashboardCard*> m_cards;
};

// "Популярные каналы": cards that open the company's channels.
class HomeChannelsSection : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        bool vesk = false;
        // The marketplace's test user: every card opens the marketplace channel.
        bool marketPlaceUser = false;
        // The room of a channel; empty when the deployment lacks it.
        std::function<QString(messenger::MessengerKnownChannel)> roomId;
    };
    HomeChannelsSection(KitContext& kit, HomeNavigation navigation, Settings settings, QWidget* parent = nullptr);
    QList<ZanthDashboardCard*> cards() const { return m_cards; }

private:
    QList<ZanthDashboardCard*> m_cards;
};

} // namespace zanth::workspace
