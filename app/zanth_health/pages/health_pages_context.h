#pragma once

#include "zanth_health/stores/homies_health_state.h"

#include <QStringList>

#include <functional>

class QWidget;

namespace zanth {
class KitContext;
}

namespace zanth::health {

// What the health pages get from the program; the module fills it, a test by hand.
struct HealthPagesContext {
    KitContext* kit = nullptr;
    HealthRepositoryLookup repository;
    // The file storage's address, for the offices' pictures.
    QString storageBase;
    std::function<void(const CmsHealth& item)> openItem;
    // Shows a recommendation's sheet; takes it.
    std::function<void(QWidget* sheet)> showSheet;
    std::function<void(const QStringList& urls, int index)> openGallery;
    int bottomPadding = 0;
};

} // namespace zanth::health
