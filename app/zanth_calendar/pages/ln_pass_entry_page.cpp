#include "ln_pass_entry_page.h"

#include "zanth_calendar/repository/dazez_calendar_repository.h"
#include "zanth_calendar/stores/dazez_calendar_state.h"
#include "zanth_calendar/stores/dazez_notes_pass_entry_state.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/settings/app.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/stores/calendar/dazez_notes_state.h"
#include "zanth_common/stores/local_auth_service.h"
#include "zanth_common/stores/zanth_password_text_field_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/components/secret_line_edit.h"
#include "zanth_common/ui/components/zanth_password_text_field.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/focus_ring.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::calendar {

namespace {

constexpr const char* kLogo = "packages/zanth_common/assets/images/logo/dazez_notes_logo.png";

// The veil over the whole page while the password is sent: the theme's 30 % black, taking every
// click, with the spinner whole in its middle.
class PassEntryVeil : public QWidget {
public:
    PassEntryVeil(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), qcolor(m_kit.theme().colors().spinnerVeil));
    }

private:
    KitContext& m_kit;
};

std::optional<ZanthUser> passEntryUser(CalendarServices services) {
    auto* settings = services.settings;
    const auto record = settings ? settings->user() : std::nullopt;
    if (!record)
        return std::nullopt;
    try {
        return ZanthUser::fromJson(*record);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The logo's tile: the theme's ground, rounded, with a soft shadow under it.
class LogoTile : public QWidget {
public:
    LogoTile(KitContext& kit, QWidget* parent) : QWidget(parent), m_kit(kit) {
        setObjectName(QStringLiteral("LNPassEntryPage__logo"));
        setFixedSize(72 + 8, 72 + 8);
        UIImageView::Settings picture;
        picture.source = QString::fromLatin1(kLogo);
        picture.width = 50;
        picture.height = 50;
        picture.fit = BoxFit::contain;
        auto* image = new UIImageView(kit, picture, this);
        image->setGeometry(4 + 11, 4 + 11, 50, 50);
        connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ZanthTheme& theme = m_kit.theme();
        QPainterPath shadow;
        shadow.addRoundedRect(QRectF(4, 6, 72, 72), 16, 16);
        painter.fillPath(shadow, qcolor(theme.colors().appBarShadow));
        QPainterPath tile;
        tile.addRoundedRect(QRectF(4, 4, 72, 72), 16, 16);
        painter.fillPath(tile, qcolor(theme.colors().background));
    }

private:
    KitContext& m_kit;
};

} // namespace

LNPassEntryPage::LNPassEntryPage(CalendarServices services, LNPassEntryMode mode, QWidget* parent)
    : QWidget(parent), m_services(services) {
    setObjectName(QStringLiteral("LNPassEntryPage"));
    KitContext& kit = *services.kit;
    DazezNotesPassEntryState::Collaborators c;
    c.repository = services.repository;
    c.notes = services.notes;
    c.storedUser = [services] { return passEntryUser(services); };
    c.loadEvents = LoadEventsMixin({[services] { return services.notes; },
                                    [services] { return services.calendar; }});
    m_state = new DazezNotesPassEntryState(std::move(c), this);
    m_state->initialize(mode);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (!m_state->isRegisterMode()) {
        ZanthAppBar::Settings bar;
        bar.onBack = [services] {
            if (auto* router = services.router)
                router->pop();
        };
        m_appBar = new ZanthAppBar(kit, bar, this);
        m_appBar->setObjectName(QStringLiteral("LNPassEntryPage__appBar"));
        outer->addWidget(m_appBar);
    }
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(24, 0, 24, 0);
    auto* column = new QWidget(content);
    column->setObjectName(QStringLiteral("LNPassEntryPage__column"));
    column->setMaximumWidth(480);
    centre->addStretch(0);
    centre->addWidget(column, 1);
    centre->addStretch(0);
    auto* form = new QVBoxLayout(column);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addSpacing(12);
    form->addWidget(new LogoTile(kit, column), 0, Qt::AlignHCenter);
    form->addSpacing(40);

    const bool update = m_state->isUpdateMode();
    m_title = themedText(
        kit, update ? QStringLiteral("Обновление пароля Dazez Notes") : QStringLiteral("Вход в Dazez Notes"),
        [](const ZanthTheme& t) { return t.text(TextRole::headlineSmall); }, column);
    m_title->setObjectName(QStringLiteral("LNPassEntryPage__title"));
    m_title->setSoftWrap(true);
    form->addWidget(m_title);
    form->addSpacing(12);
    const Settings* settings = services.settings;
    const QString app = AppExt::productName(settings ? settings->app() : App::zanth);
    const QString text =
        update ? QStringLiteral("Для корректной работы в приложении «") + app +
                     QStringLiteral("» необходимо обновить учетные данные корпоративного Dazez Notes.")
               : QStringLiteral("Для корректной работы в приложении «") + app +
                     QStringLiteral("» необходимо ввести учетные данные корпоративного Dazez Notes. После "
                                    "авторизации вы увидите данные вашего рабочего календаря и почты");
    m_description = themedText(
        kit, text,
        [](const ZanthTheme& t) {
            return t.text(TextRole::bodyMedium).withSize(14).withLineHeight(20.0 / 14).withColour(
                qcolor(t.colors().mutedOrLight));
        },
        column);
    m_description->setObjectName(QStringLiteral("LNPassEntryPage__description"));
    m_description->setSoftWrap(true);
    form->addWidget(m_description);
    form->addSpacing(24);

    ZanthTextField::Settings email;
    email.readOnly = true;
    email.semanticLabel = QStringLiteral("Электронная почта");
    m_email = new ZanthTextField(kit, *m_state->loginState(), email, column);
    m_email->setObjectName(QStringLiteral("LNPassEntryPage__email"));
    form->addWidget(m_email);
    form->addSpacing(20);
    ZanthPasswordTextField::Settings password;
    password.semanticLabel = QStringLiteral("Пароль");
    password.showCounter = false;
    // Enter sends the password as the button does.
    password.onSubmitted = [this](const QString&) {
        if (m_state->isFormValid() && !m_sending)
            spawn(this, handleEnterPressed(), "the Dazez Notes password");
    };
    m_password = new ZanthPasswordTextField(kit, *m_state->passwordState(), password, column);
    m_password->setObjectName(QStringLiteral("LNPassEntryPage__password"));
    form->addWidget(m_password);
    form->addSpacing(36);
    m_buttonSlot = new QWidget(column);
    auto* slot = new QVBoxLayout(m_buttonSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    form->addWidget(m_buttonSlot);
    m_skipSlot = new QWidget(column);
    auto* skipLayout = new QVBoxLayout(m_skipSlot);
    skipLayout->setContentsMargins(0, 8, 0, 0);
    m_skipSlot->hide();
    form->addWidget(m_skipSlot);
    form->addSpacing(56);
    form->addStretch(1);
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false);
    outer->addWidget(m_scroll, 1);

    m_barrier = new PassEntryVeil(kit, this);
    m_barrier->setObjectName(QStringLiteral("LNPassEntryPage__barrier"));
    m_barrier->hide();
    auto* veilLayout = new QVBoxLayout(m_barrier);
    veilLayout->setContentsMargins(0, 0, 0, 0);
    ZanthCircularProgressIndicator::Settings spinner;
    // The veil is the ground; the spinner paints only its arc.
    spinner.background = Qt::transparent;
    spinner.size = 44;
    m_progress = new ZanthCircularProgressIndicator(kit, spinner, m_barrier);
    m_progress->setObjectName(QStringLiteral("LNPassEntryPage__progress"));
    veilLayout->addWidget(m_progress, 0, Qt::AlignCenter);

    followState();
    setTabOrder(m_password->lineEdit(), m_buttonSlot);
    connect(&kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

LNPassEntryPage::~LNPassEntryPage() {
    // The store's last changes reach no part of the page being taken down.
    m_closing = true;
    spawn(m_state, m_state->dispose(), "the password page's store");
}

QString LNPassEntryPage::actionTitle() const {
    return m_state->isUpdateMode() ? QStringLiteral("Обновить") : QStringLiteral("Войти");
}

QWidget* LNPassEntryPage::skipButton() const {
    return m_skip && m_skipSlot->isVisible() ? m_skip.data() : nullptr;
}

void LNPassEntryPage::rebuildButton() {
    if (m_closing)
        return;
    KitContext& kit = *m_services.kit;
    const bool hadFocus = m_button && m_button->hasFocus();
    delete m_button;
    ZanthActionButton::Settings button;
    button.text = actionTitle();
    button.height = 48;
    button.loading = m_state->network().isLoading();
    button.semanticLabel = actionTitle();
    if (m_state->isFormValid() && !m_state->network().isLoading())
        button.onTap = [this] {
            if (!m_sending)
                spawn(this, handleEnterPressed(), "the Dazez Notes password");
        };
    m_button = new ZanthActionButton(kit, button, m_buttonSlot);
    m_button->setObjectName(QStringLiteral("LNPassEntryPage__action"));
    m_buttonSlot->layout()->addWidget(m_button);
    if (hadFocus)
        m_button->setFocus();
}

void LNPassEntryPage::followState() {
    // The button follows the password and the call in flight.
    bind(this, m_state->passwordState()->bindableText(), [this](const QString&) { rebuildButton(); });
    bind(this, m_state->network().bindableIsLoading(), [this](bool loading) {
        if (loading) {
            m_barrier->setGeometry(rect());
            m_barrier->raise();
        }
        m_barrier->setVisible(loading);
        rebuildButton();
    });
    bind(this, m_state->bindableCountOfFails(), [this](int) {
        if (!m_state->isSkipAllowed() || m_skip)
            return;
        KitContext& kit = *m_services.kit;
        FlatTextButton::Settings skip;
        skip.text = QStringLiteral("Пропустить");
        skip.style = kit.theme().text(TextRole::bodyMedium).withUnderline().withColour(qcolor(kit.theme().colors().hintText));
        skip.onTap = [this] { handleSkipPressed(); };
        auto* button = new FlatTextButton(skip, m_skipSlot);
        button->setObjectName(QStringLiteral("LNPassEntryPage__skip"));
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAccessibleName(QStringLiteral("Пропустить"));
        FocusRing::attach(button);
        m_skip = button;
        m_skipSlot->layout()->addWidget(button);
        m_skipSlot->show();
    });
}

QCoro::Task<void> LNPassEntryPage::handleEnterPressed() {
    QPointer<LNPassEntryPage> self(this);
    m_sending = true;
    auto sending = m_state->setPassword();
    const bool ok = co_await std::move(sending);
    if (!self)
        co_return;
    m_sending = false;
    if (!ok) {
        // The text is taken before the error is cleared; the page keeps the typed password.
        if (m_state->network().hasNetworkError()) {
            const QString error = m_state->network().error().isEmpty()
                                      ? QStringLiteral("Проверьте правильность введённого пароля.")
                                      : m_state->network().error();
            const QString requestId = m_state->network().requestId();
            m_state->network().clearError();
            if (auto* modals = m_services.modals)
                spawn(modals, modals->showFailureDialog(error, requestId), "the password's failure");
        }
        co_return;
    }
    if (m_state->isUpdateMode()) {
        if (auto* modals = m_services.modals)
            modals->showZanthSnackBar(QStringLiteral("Пароль Dazez Notes успешно обновлен"));
        if (auto* router = m_services.router)
            router->pop();
        co_return;
    }
    // Signed in from the calendar: back to it, which the store now loads; the installation's last
    // steps were done long ago.
    if (m_state->isLoginMode()) {
        if (auto* router = m_services.router)
            router->pop();
        co_return;
    }
    continueInstallation();
}

void LNPassEntryPage::handleSkipPressed() {
    if (!m_state->isSkipAllowed())
        return;
    continueInstallation();
}

void LNPassEntryPage::continueInstallation() {
    auto* router = m_services.router;
    if (!router)
        return;
    auto* local = m_services.localAuth;
    nav::goNamedNext(*router, local && local->hasBiometrics() ? QStringLiteral("set_biometric")
                                                              : QStringLiteral("finish_installation_page"));
}

void LNPassEntryPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_barrier->setGeometry(rect());
}

void LNPassEntryPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(m_services.kit->theme().colors().background));
}

} // namespace zanth::calendar
