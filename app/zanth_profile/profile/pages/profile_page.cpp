#include "profile_page.h"

#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_info_banner.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/utils/async/spawn.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::profile {

namespace {

QColor themeSlot(const KitContext& kit, Argb ThemeColors::*colour) {
    return qcolor(kit.theme().colors().*colour);
}

ZanthListTile* profileMenuRow(KitContext& kit, const QString& id, const QString& title, std::function<void()> onTap,
                       QWidget* parent) {
    ZanthListTile::Settings settings;
    settings.value = title;
    settings.onTap = std::move(onTap);
    settings.semanticLabelValue = title;
    auto* tile = new ZanthListTile(kit, settings, parent);
    if (!id.isEmpty())
        tile->setObjectName(id);
    tile->setAccessibleName(title);
    FocusRing::attach(tile);
    return tile;
}

} // namespace

ProfilePage::ProfilePage(ProfilePagesContext context, QWidget* parent) : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("ProfilePage"));
    if (!m_context.isVesk && m_context.refreshAssistants)
        m_context.refreshAssistants();
    KitContext& kit = *m_context.kit;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = titleFor(m_context.environment);
    auto* appBar = new ZanthAppBar(kit, bar, this);
    appBar->setObjectName(QStringLiteral("ProfileAppBar"));
    appBar->setFixedHeight(appBar->preferredHeight());
    layout->addWidget(appBar);

    if (m_context.user) {
        const ZanthUser user = *m_context.user;
        auto* header = new InkSurface(this);
        header->setObjectName(QStringLiteral("ProfileHeader"));
        header->setAccessibleName(user.fullName() + QStringLiteral(", Мои данные"));
        header->setFixedHeight(90);
        auto* row = new QHBoxLayout(header);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(16);
        Avatar* avatar = Avatar::user(kit, user, 66, std::nullopt, header);
        avatar->setObjectName(QStringLiteral("@idAvatarText"));
        row->addWidget(avatar);
        auto* column = new QVBoxLayout;
        column->setSpacing(4);
        auto* name = new TextView(user.fullName(), kit.theme().text(TextRole::bodyLarge).withSize(16), header);
        name->setObjectName(QStringLiteral("@idFIOText"));
        name->setMaxLines(2);
        column->addWidget(name);
        auto* mine = new TextView(QStringLiteral("Мои данные"),
                                  kit.theme().text(TextRole::bodyMedium).withColour(themeSlot(kit, &ThemeColors::accentText)),
                                  header);
        mine->setObjectName(QStringLiteral("@idMyDataText"));
        column->addWidget(mine);
        row->addLayout(column, 1);
        const std::optional<QString> upn = user.upn;
        header->setOnTap([open = m_context.openOwnCard, upn] {
            if (open && upn)
                open(*upn);
        });
        FocusRing::attach(header);
        layout->addWidget(header);
    }

    auto* area = new QScrollArea(this);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setAutoFillBackground(false);
    area->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("ProfileContent"));
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 12, 0, 24);
    list->setSpacing(0);
    list->addWidget(profileMenuRow(kit, QStringLiteral("@idSettingsBtn"), QStringLiteral("Настройки"), m_context.openSettings, content));
    if (!m_context.isVesk && m_context.user && m_context.openAssistants)
        list->addWidget(profileMenuRow(kit, QStringLiteral("ProfileAssistantsRow"), QStringLiteral("Ассистенты"),
                                       m_context.openAssistants, content));
    if (showsBossRow())
        list->addWidget(profileMenuRow(kit, QStringLiteral("ProfileBossRow"), QStringLiteral("Кабинет руководителя"),
                                m_context.openBoss, content));
    auto* line = new QFrame(content);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, themeSlot(kit, &ThemeColors::divider));
    line->setPalette(palette);
    list->addSpacing(8);
    list->addWidget(line);
    list->addSpacing(8);
    auto* help = new TextView(QStringLiteral("ПОМОЩЬ"),
                              kit.theme().text(TextRole::labelMedium).withColour(themeSlot(kit, &ThemeColors::typographyGrey)),
                              content);
    help->setObjectName(QStringLiteral("ProfileHelpTitle"));
    auto* helpRow = new QHBoxLayout;
    helpRow->setContentsMargins(24, 8, 24, 0);
    helpRow->addWidget(help);
    list->addLayout(helpRow);
    // The banner takes its place when the store's answer allows an update.
    auto* updateHolder = new QWidget(content);
    updateHolder->setObjectName(QStringLiteral("ProfileUpdateBanner"));
    new QVBoxLayout(updateHolder);
    updateHolder->layout()->setContentsMargins(16, 8, 16, 8);
    updateHolder->hide();
    list->addWidget(updateHolder);
    if (m_context.checkStoreVersion) {
        QPointer<QWidget> holder(updateHolder);
        spawn(this, [self = QPointer<ProfilePage>(this), holder, check = m_context.checkStoreVersion]()
                        -> QCoro::Task<void> {
            auto checking = check();
            const std::optional<StoreVersionStatus> status = co_await std::move(checking);
            if (self && holder && status && status->canUpdate)
                self->showUpdateBanner(holder, *status);
        }, "the store's version check");
    }
    if (!m_context.isVesk && m_context.isChatBotReady && m_context.isChatBotReady())
        list->addWidget(profileMenuRow(kit, QStringLiteral("ProfileChatBotRow"), QStringLiteral("Виртуальный ассистент"),
                                m_context.openChatBot, content));
    list->addWidget(profileMenuRow(kit, QStringLiteral("ProfileWriteToUsRow"), QStringLiteral("Написать нам"), m_context.writeToUs,
                            content));
    QPointer<ProfilePage> self(this);
    list->addWidget(profileMenuRow(kit, QStringLiteral("@idInfoAppBtn"), QStringLiteral("О приложении"),
                            [self] {
                                if (self && self->m_context.showAbout)
                                    spawn(self, self->m_context.showAbout(self->m_context.about), "the about dialog");
                            },
                            content));
    // The rows keep their own height; the free space stays below them.
    list->addStretch(1);
    area->setWidget(content);
    content->setAutoFillBackground(false);
    layout->addWidget(area, 1);
}

void ProfilePage::showUpdateBanner(QWidget* holder, const StoreVersionStatus& status) {
    KitContext& kit = *m_context.kit;
    ZanthInfoBanner::Settings banner;
    banner.message = QStringLiteral("Доступно обновление: ") + status.storeVersion;
    banner.actionLabel = QStringLiteral("Обновить");
    banner.messageColour = themeSlot(kit, &ThemeColors::primaryText);
    banner.textColour = themeSlot(kit, &ThemeColors::accentText);
    banner.onTap = m_context.openStore;
    auto* view = new ZanthInfoBanner(kit, banner, holder);
    view->setObjectName(QStringLiteral("ProfileUpdateBannerView"));
    view->setAccessibleName(banner.message + QStringLiteral(", ") + banner.actionLabel);
    FocusRing::attach(view);
    holder->layout()->addWidget(view);
    holder->show();
}

QString ProfilePage::titleFor(const std::optional<QString>& environment) {
    if (!environment || environment->isEmpty())
        return QStringLiteral("Кабинет");
    return QStringLiteral("Кабинет (") + *environment + QLatin1Char(')');
}

bool ProfilePage::showsBossRow() const {
    return !m_context.isMarketPlaceUser && !m_context.isVesk && m_context.managerServiceEnabled && m_context.user &&
           m_context.user->isBoss;
}

} // namespace zanth::profile
