#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_education/models/cms_education.h"
#include "zanth_education/stores/training_state.h"

#include <functional>

class QWidget;

namespace zanth {
class KitContext;
}

namespace zanth::education {

// What the education pages use; the module fills it, a test fills it by hand.
struct EducationPagesContext {
    KitContext* kit = nullptr;
    TrainingState* trainings = nullptr;
    EducationRepositoryLookup repository;
    std::function<bool()> isMarketPlaceUser;
    // The file storage's address, for the trainings' pictures.
    QString storageBase;
    std::function<void()> openWebinars;
    std::function<void(const QList<ZanthUser>& contacts)> openContacts;
    std::function<void(CmsContentType type)> openCollection;
    std::function<void(const CmsTraining& training)> openTraining;
    std::function<void(const QStringList& urls, int index)> openGallery;
    std::function<void(const QString& address)> launchUrl;
    // The discussion control of a room; null without the messenger.
    std::function<QWidget*(const QString& roomId, QWidget* parent)> discussChat;
};

} // namespace zanth::education
