#pragma once

#include "zanth_activities/stores/activities_state.h"
#include "zanth_needs_help/stores/needs_help_state.h"
#include "zanth_needs_help/stores/volunteering_state.h"

#include <QList>
#include <QStringList>

#include <functional>

class QWidget;

namespace zanth {
class KitContext;
}

namespace zanth::needs_help {

// An employee of the HR department the good deeds page names: shown by name, opened by login.
struct HrContact {
    QString name;
    QString login;
};

// What the good deeds and volunteering pages get from the program.
struct NeedsHelpPagesContext {
    KitContext* kit = nullptr;
    NeedsHelpRepositoryLookup repository;
    ActivitiesState::RepositoryLookup events;
    VolunteeringState::SectionRepositoryFactory sectionRepository;
    QString storageBase;
    QList<HrContact> hrContacts;
    // The suffix of the go domain's logins, "@go.lumo.test" and the like.
    QString loginSuffix;

    std::function<void()> openGoodDeeds;
    std::function<void()> openVolunteering;
    std::function<void()> openArchive;
    std::function<void(const CmsNeedsHelpInfo& item)> openDetail;
    // Shows a request's page as a sheet, 0.9 of the height; takes it.
    std::function<void(QWidget* sheet)> showSheet;
    std::function<void(QWidget* sheet)> closeSheet;
    std::function<void(const QString& upn)> openUser;
    std::function<void(const QString& roomId)> openRoom;
    std::function<void(const QString& section, const QString& title)> openEvents;
    std::function<void(const QString& text)> copy;
    std::function<void(const QStringList& urls, int index)> openGallery;
    int bottomPadding = 0;
};

} // namespace zanth::needs_help
