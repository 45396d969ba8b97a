#pragma once

#include "zanth_common/models/user/zanth_user.h"
#include "zanth_common/services/platform/store_version_checker.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

namespace zanth {
class KitContext;
} // namespace zanth

namespace zanth::profile {

// The about dialog's content.
struct AboutApp {
    QString name;
    QString version;
    QString legal;
};

struct ProfilePagesContext {
    KitContext* kit = nullptr;
    // The stored signed-in user; none: no header and no manager's row.
    std::optional<ZanthUser> user;
    // The environment's name; none in production and for the demonstration account.
    std::optional<QString> environment;
    bool isVesk = false;
    bool isMarketPlaceUser = false;
    bool managerServiceEnabled = true;
    // Whether the chat bot's room is there; none: the row never shows.
    std::function<bool()> isChatBotReady;
    AboutApp about;

    std::function<void(QString upn)> openOwnCard;
    std::function<void()> openSettings;
    std::function<void()> openBoss;
    // The calendar's assistants (office flavour): their list, and a quiet reload when the page opens.
    std::function<void()> openAssistants;
    std::function<void()> refreshAssistants;
    std::function<void()> openChatBot;
    std::function<void()> writeToUs;
    std::function<QCoro::Task<void>(AboutApp about)> showAbout;
    // The store's version, asked once per page; none: no update banner. The store page it offers.
    std::function<QCoro::Task<std::optional<StoreVersionStatus>>()> checkStoreVersion;
    std::function<void()> openStore;
};

// The signed-in employee's own page: the header to their card, the settings, the manager's
// cabinet for managers and the help section.
class ProfilePage : public QWidget {
    Q_OBJECT
public:
    explicit ProfilePage(ProfilePagesContext context, QWidget* parent = nullptr);

    static QString titleFor(const std::optional<QString>& environment);
    bool showsBossRow() const;

private:
    void showUpdateBanner(QWidget* holder, const StoreVersionStatus& status);

    ProfilePagesContext m_context;
};

} // namespace zanth::profile
