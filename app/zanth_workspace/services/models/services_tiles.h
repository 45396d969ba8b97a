#pragma once

#include "zanth_common/models/user/login_domain.h"

#include <QList>
#include <QString>

#include <optional>

namespace zanth::workspace {

// What a tile of the services page opens.
enum class ServiceAction {
    calendar,
    motivation,
    tasks,
    news,
    mail,
    privileges,
    sport,
    newEmployee,
    insurance,
    education,
    goodDeeds,
    health,
    travel,
    selfServices,
    quizzes,
    information,
    ideas,
    materialAid,
    discounts,
    billboards,
    popularMaterials,
    internships,
    posterEvents,
    certificates,
    // A tile a feature's module added: it opens the tile's route.
    featureRoute,
};

struct ServiceTile {
    QString title;
    // An asset path; empty: no picture, the title centred.
    QString picture;
    int height = 78;
    ServiceAction action = ServiceAction::calendar;
    std::optional<QString> semanticLabel;
    // featureRoute: the route name a tap pushes.
    QString route;
};

// What decides which tiles show: read anew each time the page is built.
struct ServicesFacts {
    bool vesk = false;
    bool showMail = true;
    bool showLegacyQuizzes = false;
    bool showQuizzes = true;
    // The signed-in user's login domain; none without a stored user.
    std::optional<LoginDomain> domain;
    bool marketPlaceUser = false;
    // The travel service's search page and the second line of its tile's title; without the
    // address the deployment names no travel service and the tile is left out.
    QString travelUrl;
    QString travelTitle;
    // The tiles the features' modules add (ServiceAction::featureRoute), after the page's own.
    QList<ServiceTile> featureTiles;
};

// A part of a section: two columns of tiles, one full-width tile, or tiles side by side in a row.
struct ServiceBlock {
    enum class Kind { columns, full, row };
    Kind kind = Kind::full;
    QList<ServiceTile> left;
    QList<ServiceTile> right;
    // The full-width tile, or the row's tiles.
    QList<ServiceTile> tiles;
};

struct ServiceSection {
    QString name; // the section's object name
    QString title;
    QList<ServiceBlock> blocks;
};

// The sections of the page for these facts, top to bottom.
QList<ServiceSection> servicesSections(const ServicesFacts& facts);

// Tiles within a column and the parts of a section stand this far apart; the two columns this far.
inline constexpr int kServicesRowGap = 20;
inline constexpr int kServicesColumnGap = 16;

// The height a column of tiles takes.
int columnHeight(const QList<ServiceTile>& column);

} // namespace zanth::workspace
