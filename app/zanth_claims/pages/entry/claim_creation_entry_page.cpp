/*
 * Shows the types of claim a user can create as tiles and passes the tapped type to the matching
 * creation callback of the context. The free functions at the top turn the entry and the claim
 * type into titles, pictures and icons. rebuild() reads the entry and the offered types from the
 * shared ClaimsState, builds a whole new page and swaps it in for the old one. It runs at
 * construction, after the offered types change and on a theme change, so no tile is updated in
 * place.
 */
#include "claim_creation_entry_page.h"

#include "zanth_claims/stores/claims_state.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_cms_content_page_wrapper.h"
#include "zanth_common/ui/kit/zanth_menu_list_tile.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/theme/claims_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace zanth::claims {

namespace {

// Joins a bare file name to the asset folder: pages("8888.png") gives
// "packages/zanth_common/assets/images/pages/8888.png". Names must be Latin-1, since QLatin1String
// does no UTF-8 decoding.
QString pages(const char* name) { return QStringLiteral("packages/zanth_common/assets/images/pages/") + QLatin1String(name); }
QString menu(const char* name) { return QStringLiteral("packages/zanth_common/assets/images/menu/") + QLatin1String(name); }

// A white glyph on a coloured rounded square: the certificates' tiles.
class IconSquare : public QWidget {
public:
    IconSquare(char32_t glyph, QWidget* parent = nullptr) : QWidget(parent), m_glyph(glyph) { setFixedSize(44, 44); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(qcolor(kClaimsStyle.certificatesTile));
        p.drawRoundedRect(QRectF(rect()), 12, 12);
        // The white comes from the light theme whatever theme is active, so the glyph keeps its
        // colour on the tile when the theme changes.
        glyph::paint(p, QRectF(rect()), m_glyph, 22, qcolor(ZanthTheme::light().colors().white), ZanthTheme::iconFamily());
    }

private:
    char32_t m_glyph;
};

} // namespace

// An absent entry has no picture, which rebuild() turns into a header of height 0. The
// certificates leave the hint empty because their group titles take its place.
ClaimCreationEntryLook claimCreationEntryLook(std::optional<ClaimsEntryType> entry) {
    if (!entry)
        return {QStringLiteral("Создать заявку"), std::nullopt, QString()};
    switch (*entry) {
    case ClaimsEntryType::request8888:
        return {QStringLiteral("Создать обращение"), pages("8888.png"), QStringLiteral("Выберите тему обращения")};
    case ClaimsEntryType::workAndSalary:
        return {QStringLiteral("Заказать справку"), pages("docs.png"), QString()};
    // Supply requests land here, as does an entry value without a case of its own.
    default:
        return {QStringLiteral("Создать заявку"), pages("mission_v3.png"), QStringLiteral("Выберите заявку")};
    }
}

QString claimTypeTilePicture(ClaimType type) {
    switch (type) {
    case ClaimType::postcash:
        return menu("postcash.png");
    case ClaimType::chancery:
        return menu("chancery.png");
    case ClaimType::furniture:
        return menu("furniture.png");
    case ClaimType::cleaning:
        return menu("cleaning.png");
    case ClaimType::trip:
        return menu("auto.png");
    case ClaimType::tko:
        return menu("tko.png");
    case ClaimType::death:
    case ClaimType::childBirth:
        return menu("maids.png");
    case ClaimType::payingCard:
        return menu("paying_card.png");
    case ClaimType::promo:
        return menu("promo.png");
    case ClaimType::recruitment:
        return menu("person.png");
    case ClaimType::workplace8888:
        return menu("workPlace.png");
    case ClaimType::officeEquipment8888:
        return menu("officeEquipment.png");
    case ClaimType::telephony8888:
        return menu("microphone.png");
    case ClaimType::dazezNotes8888:
        return menu("dazezNotes.png");
    case ClaimType::learningPortal8888:
        return menu("educationPortal.png");
    case ClaimType::brightdesk8888:
        return menu("brightdesk.png");
    case ClaimType::vdi8888:
        return menu("vdi.png");
    case ClaimType::remoteAccess8888:
        return menu("remoteAccess.png");
    case ClaimType::printSettings8888:
        return menu("printSettings.png");
    case ClaimType::consultation8888:
        return menu("consultation.png");
    // A type without its own case gets the business card picture, so a newly added enum value
    // still yields a tile with an image.
    default:
        return menu("business_card.png");
    }
}

// The values are code points in Unicode's private use area, so they have a shape only in the icon
// font that IconSquare paints with. A type not listed gets the default glyph.
char32_t claimTypeTileIcon(ClaimType type) {
    switch (type) {
    case ClaimType::workBook:
        return 59540;
    case ClaimType::personnelReference:
        return 59427;
    case ClaimType::ndfl2:
        return 59402;
    case ClaimType::birthAllowance:
    case ClaimType::childCare:
        return 59395;
    case ClaimType::socialProtection:
        return 59406;
    default:
        return 59469;
    }
}

ClaimCreationEntryPage::ClaimCreationEntryPage(ClaimsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("ClaimCreationEntryPage"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The rebuild waits for the next pass of the event loop, so widgets are not created and
    // replaced while the property is still notifying its observers. With the page as the timer's
    // context object, a pending call is dropped if the page is destroyed first.
    bind(this, m_context.state->bindableTypes(), [this](const QList<ClaimTypeModel>&) {
        QTimer::singleShot(0, this, [this] { rebuild(); });
    });
    connect(m_context.kit, &KitContext::themeChanged, this, [this] { rebuild(); });
    rebuild();
}

QStringList ClaimCreationEntryPage::tileTitles() const { return m_titles; }

void ClaimCreationEntryPage::rebuild() {
    KitContext& kit = *m_context.kit;
    ClaimsState& state = *m_context.state;
    const std::optional<ClaimsEntryType> entry = state.entryType();
    const ClaimCreationEntryLook look = claimCreationEntryLook(entry);
    // Cleared first and refilled by the tile lambda, so tileTitles() matches the tiles of the
    // latest build instead of growing with every rebuild.
    m_titles.clear();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto hint = [&kit, column](const QString& text) {
        auto* line = themedText(kit, text, [](const ZanthTheme& theme) {
            return theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().hintText));
        }, nullptr);
        line->setObjectName(QStringLiteral("ClaimCreationEntryHint"));
        column->addWidget(line);
    };
    // Callers give either a leading widget or a picture: certificates pass an IconSquare and no
    // picture, the other claims a picture and a null widget.
    auto tile = [this, &kit, column](const ClaimTypeModel& type, std::function<void()> onTap, QWidget* leading,
                                     std::optional<QString> picture) {
        ZanthMenuListTile::Settings s;
        s.title = type.description;
        s.semanticLabel = type.description;
        s.picture = std::move(picture);
        s.leading = leading;
        s.onTap = std::move(onTap);
        auto* row = new ZanthMenuListTile(kit, s);
        row->setObjectName(QStringLiteral("ClaimCreationEntryTile"));
        column->addWidget(row);
        m_titles << type.description;
    };
    // Tiles hold a pointer to the page's own context and look the callback up when tapped. The
    // pointer stays valid because the tiles sit inside this page.
    ClaimsPagesContext* context = &m_context;
    if (entry == ClaimsEntryType::workAndSalary) {
        const QList<QPair<QString, QList<ClaimTypeModel>>> groups{
            {QStringLiteral("О трудовой деятельности"), state.claimWorkTypes()},
            {QStringLiteral("О заработной плате"), state.claimSalaryTypes()},
        };
        for (const auto& [title, types] : groups) {
            // An empty group is skipped before its title is added, so no heading stands without
            // tiles.
            if (types.isEmpty())
                continue;
            hint(title);
            for (const ClaimTypeModel& type : types) {
                // The type is copied out because the tap handler outlives this loop and the list
                // it walks.
                const ClaimType t = type.type;
                tile(type, [context, t] {
                    if (context->goToWorkAndSalaryCreationPage)
                        context->goToWorkAndSalaryCreationPage(t);
                }, new IconSquare(claimTypeTileIcon(t)), std::nullopt);
            }
        }
    } else {
        hint(look.hint);
        // Without an entry both flags are true, so supply tiles come first and the 8888 tiles
        // follow. With request8888 supply is false and just the second list appears.
        const bool supply = !entry || entry == ClaimsEntryType::supplyRequests;
        const bool desk = !entry || entry == ClaimsEntryType::request8888;
        if (supply) {
            for (const ClaimTypeModel& type : state.supplyTypes()) {
                const ClaimType t = type.type;
                tile(type, [context, t] {
                    if (context->goToSupplyClaimCreationPage)
                        context->goToSupplyClaimCreationPage(t);
                }, nullptr, claimTypeTilePicture(t));
            }
        }
        if (desk) {
            for (const ClaimTypeModel& type : state.request8888Types()) {
                const ClaimType t = type.type;
                tile(type, [context, t] {
                    if (context->goToRequest8888CreationPage)
                        context->goToRequest8888CreationPage(t, ClaimPtr());
                }, nullptr, claimTypeTilePicture(t));
            }
        }
    }
    // The stretch takes up spare height, keeping a short list of tiles at the top.
    column->addStretch(1);
    ZanthCmsContentPageWrapper::Settings page;
    page.title = look.title;
    page.imageUrl = look.picture;
    if (!look.picture)
        page.headerHeight = 0;
    page.content = content;
    page.contentPadding = QMargins(24, 24, 24, 24);
    auto* built = new ZanthCmsContentPageWrapper(kit, std::move(page), this);
    // On the first build there is nothing to replace. Later the old page is hidden at once, as it
    // remains a child of this widget until deleteLater() takes effect. Deferred deletion matters
    // because a rebuild may start inside a signal that the old page's widgets are also handling.
    if (m_page) {
        m_layout->replaceWidget(m_page, built);
        m_page->hide();
        m_page->deleteLater();
    } else {
        m_layout->addWidget(built);
    }
    m_page = built;
}

} // namespace zanth::claims
