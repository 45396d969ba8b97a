#pragma once

#include "zanth_media/ui/attach_files_node.h"
#include "zanth_motivation/models/campaign_models.h"
#include "zanth_motivation/stores/motivation_services.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace zanth {
class KitContext;
class ZanthModals;
class ZanthRouter;
} // namespace zanth

namespace zanth::motivation {

class MotivationState;

// What the module's pages use: the kit, the module store, the dialogs and the navigation.
struct MotivationPagesContext {
    KitContext* kit = nullptr;
    MotivationState* state = nullptr;
    MotivationServices services;
    std::function<ZanthModals*()> modals;
    std::function<QString()> storageBase;
    ZanthRouter* router = nullptr;
    std::function<void()> back;
    // Back to the module's main page.
    std::function<void()> backToWorkspace;
    std::function<void(const QStringList& urls, int index)> openGallery;
    std::function<void()> callShopDesk;
    std::function<void(const std::optional<QString>& upn)> openUser;
    // The campaign's discussion, or null without a messenger.
    std::function<QWidget*(const QString& roomId, QWidget* parent)> discussChat;
    // The report form's file control: the photo menu, the viewers of its files, the storage.
    AttachFilesNode::Hooks attachHooks;

    void openCampaign(const MotivationCampaign& campaign) const;
    void openProduct(std::int64_t productId) const;
    void openOrder(std::int64_t orderId) const;
    void openTask(const MotivationTask& task) const;
    // A competition's report opens its competition, any other its task.
    void openTaskExecution(const MotivationTaskExecution& report) const;
    // Shows the dialog while the page lives.
    void showFailure(QWidget* page, const QString& error, const QString& requestId) const;
};

} // namespace zanth::motivation
