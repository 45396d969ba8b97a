#include "user_details_page.h"

#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/stores/favorites/favorite_contacts_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/avatar.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/flow_layout.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/theme_palette.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_profile/stores/user_state.h"
#include "zanth_profile/user_details/stores/badges_state_local.h"
#include "zanth_profile/user_details/ui/contact_qr_sheet.h"
#include "zanth_profile/user_details/ui/insurance_rows.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::profile {

namespace {

constexpr char32_t kFavoriteOn = 59570;
constexpr char32_t kFavoriteOff = 59722;
constexpr char32_t kWriteGlyph = 59403;
constexpr char32_t kShareGlyph = 59485;
constexpr char32_t kArrowGlyph = 59716;
constexpr char32_t kDeleteGlyph = 0xE85E;
constexpr int kTileSize = 60;
constexpr int kTileGap = 12;
constexpr int kSideMargin = 16;

bool present(const std::optional<QString>& text) {
    return text && !text->trimmed().isEmpty();
}

QColor slot(const KitContext& kit, Argb ThemeColors::*colour) {
    return qcolor(kit.theme().colors().*colour);
}

// A square action tile: an icon over its caption, named by the caption.
InkSurface* actionTile(KitContext& kit, const QString& id, const QString& caption, char32_t glyph,
                       const QColor& colour, std::function<void()> onTap, QWidget* parent) {
    auto* tile = new InkSurface(parent);
    tile->setObjectName(id);
    tile->setAccessibleName(caption);
    tile->setFixedSize(kTileSize + 16, kTileSize);
    Decoration look;
    look.fill = slot(kit, &ThemeColors::chipFill);
    look.radii = CornerRadii::all(12);
    tile->setDecoration(look);
    auto* column = new QVBoxLayout(tile);
    column->setContentsMargins(4, 8, 4, 6);
    column->setSpacing(2);
    auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), glyph, 22, colour, tile);
    icon->setObjectName(id + QStringLiteral("Icon"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    // The small caption reads on the tile's grey: its green is only 2.7:1 there in the light theme
    // and 3.3:1 in the dark one, so it takes a tone of its hue that reads; the icon keeps it.
    const QColor ink = QColor::fromRgba(readableInk(colour.rgba(), kit.theme().colors().chipFill));
    auto* label = new TextView(caption, kit.theme().text(TextRole::labelSmall).withColour(ink), tile);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(label, 0, Qt::AlignHCenter);
    tile->setOnTap(std::move(onTap));
    FocusRing::attach(tile);
    return tile;
}

ZanthListTile* row(KitContext& kit, const QString& title, const QString& value, QWidget* parent,
                   std::function<void()> onTap = {}, bool green = false, QWidget* leading = nullptr,
                   QWidget* trailing = nullptr) {
    ZanthListTile::Settings settings;
    settings.title = title;
    settings.value = value;
    settings.onTap = std::move(onTap);
    settings.leading = leading;
    settings.trailing = trailing;
    settings.semanticLabelTitle = title;
    settings.semanticLabelValue = value;
    if (green)
        settings.valueTextStyle = kit.theme().text(TextRole::bodyLarge).withSize(16).withColour(
            slot(kit, &ThemeColors::accentText));
    auto* tile = new ZanthListTile(kit, settings, parent);
    tile->setAccessibleName(title + QStringLiteral(": ") + value);
    if (settings.onTap)
        FocusRing::attach(tile);
    return tile;
}

} // namespace

UserDetailsPage::UserDetailsPage(UserDetailsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("UserDetailsPage"));
    UserDetailsStateLocal::Collaborators collaborators = m_context.state;
    collaborators.user = m_context.user;
    m_state = new UserDetailsStateLocal(std::move(collaborators), m_context.navigation, this);
    m_context.badges.kit = m_context.kit;
    m_badges = new BadgesStateLocal({m_context.user, m_context.writeTotalBadges}, this);
    m_badges->initialize();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = titleFor(m_context.user && m_context.user->isCurrentUser());
    bar.onBack = m_context.close;
    m_appBar = new ZanthAppBar(*m_context.kit, bar, this);
    m_appBar->setObjectName(QStringLiteral("UserDetailsAppBar"));
    m_appBar->setFixedHeight(m_appBar->preferredHeight());
    layout->addWidget(m_appBar);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("UserDetailsBody"));
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body, 1);

    if (!m_context.user)
        return;
    UserState* user = m_context.user;
    bind(m_appBar, user->bindableIsCurrentUser(),
         [bar = m_appBar](bool current) { bar->titleView()->setText(titleFor(current)); });
    bind(this, user->bindableUser(), [this](const std::optional<ZanthUser>&) { scheduleRebuild(); });
    bind(this, user->bindableIsLoading(), [this, user](bool loading) {
        scheduleRebuild();
        // The error is in place before the load ends.
        if (!loading && user->hasNetworkError())
            showLoadError();
    });
    bind(this, user->bindableHasNetworkError(), [this](bool failed) {
        if (failed)
            showLoadError();
    });
    spawn(m_state, m_state->initialize(), "UserDetailsStateLocal::initialize");
}

UserDetailsPage::~UserDetailsPage() {
    // Putting the employee beneath back notifies while this page and its window may be going.
    m_closing = true;
    m_badges->dispose();
    m_state->dispose();
}

void UserDetailsPage::scheduleRebuild() {
    if (m_closing || m_rebuildPending)
        return;
    m_rebuildPending = true;
    // Later, never inside a notification: the store may change while widgets are being torn down,
    // and one rebuild stands for the changes of one turn.
    QMetaObject::invokeMethod(this, [this] {
        m_rebuildPending = false;
        if (!m_closing)
            rebuild();
    }, Qt::QueuedConnection);
}

QString UserDetailsPage::titleFor(bool isCurrentUser) {
    return isCurrentUser ? QStringLiteral("Мои данные") : QStringLiteral("Данные пользователя");
}

QString UserDetailsPage::matrixUserId(const QString& upn, const QString& serverId) {
    return QLatin1Char('@') + QString(upn).replace(QLatin1Char('@'), QLatin1Char('_')) + QLatin1Char(':') + serverId;
}

std::pair<QString, QString> UserDetailsPage::callTarget(const QString& workPhone, const QString& basePhoneNumber) {
    QString digits;
    static const QRegularExpression runs(QStringLiteral("[0-9.]+"));
    for (auto match = runs.globalMatch(workPhone); match.hasNext();)
        digits += match.next().captured();
    if (digits.size() > 7) {
        const Phone phone(digits);
        return {phone.phone().value_or(digits), QString()};
    }
    return {basePhoneNumber, digits};
}

bool UserDetailsPage::isBirthday(const std::optional<QDate>& birthDate, const QDate& today) {
    return birthDate && birthDate->isValid() && birthDate->day() == today.day() &&
           birthDate->month() == today.month();
}

void UserDetailsPage::rebuild() {
    if (m_content) {
        // Out of the tree at once: what looks for the card's rows must not find the old ones.
        m_content->hide();
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = nullptr;
    m_shown.reset();
    auto* body = static_cast<QVBoxLayout*>(m_body->layout());
    UserState* user = m_context.user;
    if (user->isLoading()) {
        auto* holder = new QWidget(m_body);
        holder->setObjectName(QStringLiteral("UserDetailsLoading"));
        auto* centre = new QVBoxLayout(holder);
        centre->addStretch();
        centre->addWidget(new ZanthCircularProgressIndicator(*m_context.kit, {}, holder), 0, Qt::AlignHCenter);
        centre->addStretch();
        m_content = holder;
    } else if (user->user()) {
        m_shown = user->user();
        auto* area = new QScrollArea(m_body);
        area->setObjectName(QStringLiteral("UserDetailsScroll"));
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidgetResizable(true);
        area->setAutoFillBackground(false);
        area->viewport()->setAutoFillBackground(false);
        QWidget* content = buildContent(*m_shown);
        area->setWidget(content);
        content->setAutoFillBackground(false);
        m_content = area;
    } else {
        m_content = new QWidget(m_body);
    }
    body->addWidget(m_content);
}

QWidget* UserDetailsPage::buildContent(const ZanthUser& user) {
    KitContext& kit = *m_context.kit;
    const bool own = m_context.user->isCurrentUser();
    const bool ownCardMode = own && !m_context.isCorvane && !m_context.isMarketPlaceUser;
    const QString positionTitle = m_context.isVesk ? QStringLiteral("Cтудент / Преподаватель / Декан")
                                                   : QStringLiteral("Должность");
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("UserDetailsContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 24);
    column->setSpacing(0);

    // Photo and name.
    if (own && isBirthday(user.birthDate, QDate::currentDate())) {
        auto* chip = new TextView(QStringLiteral("С Днем Рождения"),
                                  kit.theme().text(TextRole::labelLarge).withColour(slot(kit, &ThemeColors::accentText)),
                                  content);
        chip->setObjectName(QStringLiteral("UserDetailsBirthday"));
        chip->setContentsMargins(kSideMargin, 4, kSideMargin, 4);
        column->addWidget(chip);
    }
    Avatar* avatar = Avatar::user(kit, user, 90, std::nullopt, nullptr);
    ZanthListTile::Settings name;
    name.title = QStringLiteral("ФИО");
    name.value = user.fullName();
    name.valueMaxLines = 2;
    name.leading = avatar;
    name.indentLeading = 16;
    name.semanticLabelTitle = QStringLiteral("ФИО");
    name.semanticLabelValue = user.fullName();
    auto* nameRow = new ZanthListTile(kit, name, content);
    nameRow->setObjectName(QStringLiteral("@idFIOText"));
    nameRow->setAccessibleName(QStringLiteral("ФИО: ") + user.fullName());
    column->addWidget(nameRow);
    if (ownCardMode) {
        if (present(user.role))
            column->addWidget(row(kit, positionTitle, *user.role, content));
        if (m_context.showSheet) {
            auto* card = row(kit, QString(), QStringLiteral("Электронная визитка"), content, [this] { showBusinessCard(); },
                             true);
            card->setObjectName(QStringLiteral("@idBusinessCard"));
            card->setAccessibleName(QStringLiteral("Электронная визитка"));
            column->addWidget(card);
        }
    } else if (!own) {
        column->addWidget(actionTiles(user));
    }

    // Personal information.
    auto* top = new QWidget(content);
    top->setObjectName(QStringLiteral("UserDetailsTopRow"));
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(0);
    if (own && present(user.internalNumber))
        topRow->addWidget(row(kit, QStringLiteral("Табельный номер"), *user.internalNumber, top), 1);
    if (own && !m_context.isVesk && present(user.workPhone)) {
        const QString phone = *user.workPhone;
        topRow->addWidget(row(kit, QStringLiteral("Рабочий телефон"), phone, top, [this, phone] { call(phone); }, true), 1);
    }
    if (user.birthDate && user.birthDate->isValid()) {
        const QString day = QLocale(QStringLiteral("ru_RU")).toString(*user.birthDate, QStringLiteral("d MMMM"));
        topRow->addWidget(row(kit, QStringLiteral("День рождения"), day, top), 1);
    }
    if (topRow->count() > 0)
        column->addWidget(top);
    else
        delete top;
    if (!own && present(user.role))
        column->addWidget(row(kit, positionTitle, *user.role, content));
    if (!m_context.isVesk && present(user.email) && !m_context.isMarketPlaceUser) {
        auto* mail = row(kit, QStringLiteral("Корпоративная почта"), *user.email, content);
        mail->setObjectName(QStringLiteral("@idCorpMail"));
        column->addWidget(mail);
    }
    if (!own && !m_context.isVesk && present(user.workPhone)) {
        const QString phone = *user.workPhone;
        column->addWidget(row(kit, QStringLiteral("Рабочий телефон"), phone, content, [this, phone] { call(phone); }, true));
    }

    // Structure.
    // A direct report's card leaves the manager out: that manager is the signed-in user.
    const std::optional<QString> signedIn = m_context.user->signedInUpn();
    if (user.director && !user.director->fullName().trimmed().isEmpty() &&
        !(signedIn && user.director->upn == signedIn)) {
        const std::optional<QString> bossUpn = user.director->upn;
        auto* arrow = new GlyphIcon(ZanthTheme::iconFamily(), kArrowGlyph, 16, slot(kit, &ThemeColors::icon), nullptr);
        column->addWidget(row(kit, m_context.isVesk ? QStringLiteral("Куратор") : QStringLiteral("Руководитель"),
                              user.director->fullName(), content,
                              [this, bossUpn] {
                                  if (bossUpn && m_context.openUser)
                                      m_context.openUser(*bossUpn);
                              },
                              false, nullptr, arrow));
    }
    if (user.department && !user.department->name.isEmpty())
        column->addWidget(row(kit,
                              m_context.isVesk ? QStringLiteral("Факультет / кафедра / группа")
                                               : QStringLiteral("Департамент / Подразделение"),
                              user.department->name, content));

    // Office.
    if (present(user.address))
        column->addWidget(row(kit, QStringLiteral("Адрес офиса"), *user.address, content));
    if (present(user.workPlaceNumber()))
        column->addWidget(row(kit, QStringLiteral("Номер рабочего места"), *user.workPlaceNumber(), content));

    if (own && m_context.insurance) {
        if (ProfileInsuranceSource* insurance = m_context.insurance())
            column->addWidget(new InsuranceRows(kit, *insurance, content));
    }
    column->addWidget(BadgesSection::over(m_context.badges, *m_badges, own, content));
    column->addStretch();
    return content;
}

QWidget* UserDetailsPage::actionTiles(const ZanthUser& user) {
    KitContext& kit = *m_context.kit;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("UserDetailsActions"));
    auto* flow = new FlowLayout(box, kTileGap, kTileGap);
    flow->setContentsMargins(kSideMargin, 8, kSideMargin, 8);
    if (!present(user.upn))
        return box;
    const QColor green = slot(kit, &ThemeColors::accentText);
    const QColor plain = slot(kit, &ThemeColors::primaryText);
    auto* write = actionTile(kit, QStringLiteral("@idContactSend"), QStringLiteral("Написать"), kWriteGlyph, green,
                             [this] {
                                 if (m_shown)
                                     writeTo(*m_shown);
                             },
                             box);
    flow->addWidget(write);
    if (m_context.navigation.isAssistant) {
        ZanthActionButton::Settings remove;
        remove.text = QStringLiteral("Удалить");
        remove.type = ZanthActionButtonType::outlined;
        remove.icon = kDeleteGlyph;
        remove.horizontalPadding = 16;
        remove.height = kTileSize;
        remove.semanticLabel = QStringLiteral("@idContactDelete");
        remove.onTap = [this] {
            if (m_shown)
                removeAssistant(*m_shown);
        };
        auto* button = new ZanthActionButton(kit, remove, box);
        button->setObjectName(QStringLiteral("@idContactDelete"));
        button->setAccessibleName(QStringLiteral("Удалить"));
        flow->addWidget(button);
        return box;
    }
    const bool favourite = m_context.user->isUserFavorite();
    auto* favour = actionTile(kit, QStringLiteral("@idContactFavorite") + (favourite ? QStringLiteral("true") : QStringLiteral("false")),
                              QStringLiteral("Избранное"), favourite ? kFavoriteOn : kFavoriteOff, plain,
                              [this] {
                                  UserState* state = m_context.user;
                                  spawn(state, state->triggerFavorite(), "UserState::triggerFavorite");
                              },
                              box);
    flow->addWidget(favour);
    if (m_shown) {
        bind(favour, m_shown->bindableIsFavorite(), [favour, this](bool) {
            const bool on = m_context.user->isUserFavorite();
            const QString id = QStringLiteral("@idContactFavorite") + (on ? QStringLiteral("true") : QStringLiteral("false"));
            favour->setObjectName(id);
            // The icon's label follows its button's, as it was named when built.
            if (auto* icon = favour->findChild<GlyphIcon*>()) {
                icon->setCodePoint(on ? kFavoriteOn : kFavoriteOff);
                icon->setObjectName(id + QStringLiteral("Icon"));
            }
        });
    }
    if (m_context.favorites) {
        bind(favour, m_context.favorites->bindableIsChanging(), [favour](bool changing) { favour->setEnabled(!changing); });
    }
    auto* share = actionTile(kit, QStringLiteral("@idContactShare"), QStringLiteral("Отправить"), kShareGlyph, plain,
                             [this] {
                                 if (m_shown && m_context.shareContact)
                                     m_context.shareContact(*m_shown);
                             },
                             box);
    flow->addWidget(share);
    return box;
}

void UserDetailsPage::writeTo(const ZanthUser& user) {
    if (m_writing || !user.upn || !m_context.createDirectChat)
        return;
    m_writing = true;
    if (auto* tile = findChild<InkSurface*>(QStringLiteral("@idContactSend")))
        tile->setEnabled(false);
    const QString userId = matrixUserId(*user.upn, m_context.matrixServerId);
    QPointer<UserDetailsPage> self(this);
    spawn(this, [self, userId, create = m_context.createDirectChat]() -> QCoro::Task<void> {
        auto creating = create(userId);
        const DirectChatOutcome outcome = co_await std::move(creating);
        if (!self)
            co_return;
        self->m_writing = false;
        if (auto* tile = self->findChild<InkSurface*>(QStringLiteral("@idContactSend")))
            tile->setEnabled(true);
        if (outcome.roomId && outcome.error.isEmpty()) {
            if (self->m_context.openRoom)
                self->m_context.openRoom(*outcome.roomId);
            co_return;
        }
        if (self->m_context.showAlert) {
            auto showing = self->m_context.showAlert(
                {QStringLiteral("Не удалось создать чат"), outcome.error, outcome.requestId, QStringLiteral("Хорошо")});
            co_await std::move(showing);
        }
    }, "the card's direct chat");
}

void UserDetailsPage::removeAssistant(const ZanthUser& user) {
    if (m_removing || !m_context.confirmDeleteAssistant)
        return;
    m_removing = true;
    QPointer<UserDetailsPage> self(this);
    spawn(this, [self, user, confirm = m_context.confirmDeleteAssistant]() -> QCoro::Task<void> {
        auto asking = confirm(user);
        const bool removing = co_await std::move(asking);
        if (!self)
            co_return;
        self->m_removing = false;
        if (!removing)
            co_return;
        // The assistants' store carries the removal on; the card leaves at once.
        auto deleting = self->m_state->deleteAssistant();
        co_await std::move(deleting);
        if (self && self->m_context.close)
            self->m_context.close();
    }, "the card's assistant removal");
}

void UserDetailsPage::call(const QString& workPhone) {
    const auto [number, extension] = callTarget(workPhone, m_context.basePhoneNumber);
    // The call's own failure is posted where it is placed.
    if (m_context.callTo) {
        m_context.callTo(number, extension);
        return;
    }
    AppException failure;
    failure.message = QStringLiteral("Невозможно выполнить звонок");
    EventBus::instance().post(failure);
}

void UserDetailsPage::showBusinessCard() {
    const std::optional<ZanthUser> stored = m_context.storedUser ? m_context.storedUser() : std::nullopt;
    const QString vCard = stored ? contactVCard(*stored, m_context.organisation, QDateTime::currentDateTime()) : QString();
    m_context.showSheet(new ContactQrSheet(*m_context.kit, stored, vCard));
}

void UserDetailsPage::showLoadError() {
    UserState* user = m_context.user;
    if (m_closing || m_alertShown || user->isLoading())
        return;
    m_alertShown = true;
    CardAlert alert;
    alert.title = QStringLiteral("Произошла ошибка");
    alert.text = user->error().isEmpty() ? QStringLiteral("Не удалось загрузить данные пользователя") : user->error();
    alert.requestId = user->requestId();
    alert.button = QStringLiteral("Понятно");
    user->clearError();
    QPointer<UserDetailsPage> self(this);
    spawn(this, [self, alert, show = m_context.showAlert, close = m_context.close]() -> QCoro::Task<void> {
        if (show) {
            auto showing = show(alert);
            co_await std::move(showing);
        }
        if (self && close)
            close();
    }, "the card's load error");
}

} // namespace zanth::profile
