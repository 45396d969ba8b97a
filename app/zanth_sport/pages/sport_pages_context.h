#pragma once

#include "zanth_sport/stores/cms_sport_state.h"

#include <QStringList>

#include <functional>

namespace zanth {
class KitContext;
}

namespace zanth::sport {

// What the sport page gets from the program; the module fills it, a test by hand.
struct SportPagesContext {
    KitContext* kit = nullptr;
    SportRepositoryLookup repository;
    // The poster's events of corporate sport.
    std::function<void()> openEvents;
    std::function<void(const QString& roomId)> openRoom;
    std::function<void(const QStringList& urls, int index)> openGallery;
};

} // namespace zanth::sport
