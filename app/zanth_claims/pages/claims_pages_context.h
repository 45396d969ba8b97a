#pragma once

#include "zanth_claims/models/claim.h"
#include "zanth_claims/models/claim_enums.h"
#include "zanth_common/models/files/attached_file.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace zanth {
class FilePicker;
class KitContext;
class StorageRepository;
class ZanthModals;
} // namespace zanth

namespace zanth::claims {

class ClaimCommentsRepository;
class ClaimsRepository;
class ClaimsState;

// What the claims area's pages use: the kit, the store and the navigation, filled by the module.
struct ClaimsPagesContext {
    KitContext* kit = nullptr;
    ClaimsState* state = nullptr;
    std::function<void()> goToClaimsWorkspace;
    std::function<void()> goToClaimMaterialAidPage;
    std::function<void()> goToPassBlock;
    std::function<void(ClaimsEntryType)> goToClaimsListPage;
    std::function<void(ClaimsEntryType)> create;
    std::function<void(qint64 id, ClaimsEntryType entry)> openClaim;
    // The "Произошла ошибка" dialog with the store's error and the copyable request id; completes when closed.
    std::function<QCoro::Task<void>(QString error, QString requestId)> showError;

    // The detail, comment, return and entry pages.
    ZanthModals* modals = nullptr;
    std::function<ClaimsRepository*()> repository;
    std::function<ClaimCommentsRepository*()> commentsRepository;
    std::function<StorageRepository*()> storage;
    std::function<FilePicker*()> picker;
    std::function<QString()> storageBase;
    std::function<void(QList<AttachedFile> files, int index)> openFiles;
    // The photo selection of the attachment control (ZanthMediaDialogs::goToPhotosSelectionPage).
    std::function<QCoro::Task<QStringList>(bool fromCamera)> pickPhotos;
    // Pops until one of the named routes is on top, or the first one.
    std::function<void(QString name)> popUntilRoute;
    std::function<void(QStringList names)> popUntilAnyRoute;
    // The page on top goes.
    std::function<void()> back;
    // The return-to-work page of the claim's detail route (the service desk's or the supply one's).
    std::function<void(ClaimPtr claim, bool serviceDesk)> openReturnToWork;
    std::function<void(std::int64_t claimId, QString type, std::optional<ClaimComment> comment)> openComment;
    std::function<void(ClaimType type, ClaimPtr claim)> goToRequest8888CreationPage;
    std::function<void(ClaimPtr claim)> goToMatAidCreationPage;
    std::function<void(ClaimType type)> goToSupplyClaimCreationPage;
    std::function<void(ClaimType type)> goToWorkAndSalaryCreationPage;
    std::function<void(QString text)> showSuccess;
    // The forms: the guid of the signed-in user's unit (none without one) and a named route in
    // place of the page.
    std::function<std::optional<QString>()> unitGuid;
    std::function<void(QString name)> goNamed;
    // The name of the signed-in user's unit, shown on the supply forms; none without one.
    std::function<std::optional<QString>()> unitName;
};

} // namespace zanth::claims
