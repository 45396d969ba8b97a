// The licence page and the biometrics offer (built; nothing leads to it while no biometrics are
// reported).

#include "auth_context.h"
#include "auth_pages.h"
#include "finish_installation_page.h"
#include "privacy_policy_texts.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/router/will_pop_scope_wrapper.h"
#include "zanth_common/router/zanth_router.h"
#include "zanth_common/services/settings/app.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth {

namespace {

constexpr char32_t kBiometricFaceGlyph = 59394;
constexpr QRgb kBiometricGrey = 0xFF7D7E7F;

void labelFirstRunPart(QWidget* widget, const QString& label) {
    widget->setObjectName(label);
    widget->setAccessibleName(label);
}

// The flavour's product title, fixed at its first use.
const QString& licenceAppName(App app) {
    static const QString name = AppExt::title(app);
    return name;
}

} // namespace

QWidget* createFinishInstallationPage(const AuthContext& context) {
    return new WillPopScopeWrapper(new FinishInstallationPage(context), false);
}

QWidget* createLicenseAgreementPage(const AuthContext& context) {
    KitContext& kit = *context.kit;
    const ZanthTheme& theme = kit.theme();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("LicenseAgreementPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZanthAppBar::Settings bar;
    bar.title = QStringLiteral("Соглашение о конфиденциальности");
    ZanthRouter* router = context.router;
    bar.onBack = [router] { router->pop(); };
    layout->addWidget(new ZanthAppBar(kit, bar, page));

    const App app = context.settings->app();
    const QStringList paragraphs =
        app == App::vesk ? privacy_policy::veskFlavour() : privacy_policy::mainFlavour(licenceAppName(app));
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    auto* column = new QWidget(body);
    column->setObjectName(QStringLiteral("LicenseAgreementPage__text"));
    column->setMaximumWidth(640);
    row->addStretch();
    row->addWidget(column, 1);
    row->addStretch();
    auto* texts = new QVBoxLayout(column);
    texts->setContentsMargins(16, 16, 16, 16);
    texts->setSpacing(14);
    for (int i = 0; i < paragraphs.size(); ++i) {
        const QString& text = paragraphs.at(i);
        TextStyle style = theme.text(TextRole::bodyLarge);
        if (i == 0)
            style = theme.text(TextRole::headlineSmall);
        else if (!text.isEmpty() && text.at(0).isDigit())
            style = style.withWeight(700);
        texts->addWidget(new TextView(text, style, column));
    }
    texts->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(body);
    body->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);
    return new WillPopScopeWrapper(page, false);
}

QWidget* createSetBiometricPage(const AuthContext& context, bool popOnFinish) {
    KitContext& kit = *context.kit;
    const ZanthTheme& theme = kit.theme();
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SetBiometricPage"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addStretch(1);
    // No biometric kind is ever reported here, so the face icon stands for both.
    auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), kBiometricFaceGlyph, 60,
                               QColor::fromRgba(kBiometricGrey), page);
    icon->setFixedSize(100, 100);
    labelFirstRunPart(icon, QStringLiteral("@idBiometricHeaderIcon"));
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new TextView(QStringLiteral("Биометрия"), theme.text(TextRole::headlineSmall), page);
    title->setAlignment(Qt::AlignHCenter);
    labelFirstRunPart(title, QStringLiteral("@idBiometricHeaderText"));
    layout->addWidget(title);
    auto* text = new TextView(
        QStringLiteral("Подключите вход по биометрии,\nчтобы безопасно пользоваться\nприложением"),
        theme.text(TextRole::bodyLarge), page);
    text->setAlignment(Qt::AlignHCenter);
    labelFirstRunPart(text, QStringLiteral("@idBiometricSubText"));
    layout->addWidget(text);
    layout->addStretch(1);

    ZanthRouter* router = context.router;
    auto finish = [router, popOnFinish] {
        if (popOnFinish)
            router->pop();
        else
            nav::goNamedNext(*router, QStringLiteral("finish_installation_page"), QVariant(true));
    };
    ZanthActionButton::Settings configure;
    configure.text = QStringLiteral("Настроить");
    // The biometric service answers every request with "no": the page stays.
    configure.onTap = [] {};
    configure.semanticLabel = QStringLiteral("@idBiometricBtnConfiguring");
    auto* main = new ZanthActionButton(kit, configure, page);
    labelFirstRunPart(main, QStringLiteral("@idBiometricBtnConfiguring"));
    layout->addWidget(main);
    auto* skip = new InkSurface(page);
    labelFirstRunPart(skip, QStringLiteral("@idBiometricBtnCancelOrSkip"));
    skip->setOnTap(finish);
    auto* skipLayout = new QHBoxLayout(skip);
    auto* skipText = new TextView(popOnFinish ? QStringLiteral("Отменить") : QStringLiteral("Пропустить"),
                                  theme.text(TextRole::bodyLarge).withUnderline(), skip);
    skipText->setAttribute(Qt::WA_TransparentForMouseEvents);
    skipLayout->addWidget(skipText, 0, Qt::AlignHCenter);
    layout->addWidget(skip);
    return new WillPopScopeWrapper(page, false);
}

} // namespace zanth
