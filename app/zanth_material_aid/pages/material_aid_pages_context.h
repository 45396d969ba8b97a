#pragma once

#include "zanth_material_aid/stores/material_aid_state.h"

#include <QStringList>

#include <functional>

class QWidget;

namespace zanth {
class KitContext;
}

namespace zanth::material_aid {

// What the material aid page and its sheets get from the program.
struct MaterialAidPagesContext {
    KitContext* kit = nullptr;
    MaterialAidRepositoryLookup repository;
    // The signed-in employee's first name; empty when unknown.
    std::function<QString()> firstName;
    // A link of the app's own web address: only those get a button.
    std::function<bool(const QString& link)> isInternalLink;
    std::function<void(const QString& link)> openLink;
    // Shows a kind's sheet, 0.8 of the height; takes it.
    std::function<void(QWidget* sheet)> showSheet;
    std::function<void(QWidget* sheet)> closeSheet;
    std::function<void(const QStringList& urls, int index)> openGallery;
    int bottomPadding = 0;
};

} // namespace zanth::material_aid
