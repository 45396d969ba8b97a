// Cards, the contacts block, links, the fixed portal links and the employee-care elements.

#include "gallery.h"

#include "zanth_common/ui/kit/for_homies_action_button.h"
#include "zanth_common/ui/kit/for_homies_content_wrapper.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_card.h"
#include "zanth_common/ui/kit/zanth_cms_contacts_section.h"
#include "zanth_common/ui/kit/zanth_content_preview_card.h"
#include "zanth_common/ui/kit/zanth_dashboard_card.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/kit/zanth_link.h"
#include "zanth_common/ui/kit/zanth_portal_links.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using zanth::KitContext;

// Builds the gallery samples for cards, contacts, links and the employee-care widgets, filled with
// made-up texts and callbacks that do nothing. A static registration object supplies the function
// that lists the elements, and each variant's builder creates its widgets anew from the KitContext
// it receives. Builders whose widgets lean on portal settings call withPortals before they
// construct anything, so the hooks are in place by then. The column and dashboardCard helpers
// carry the shared layout and sizes. The variants use this one width, so changing it changes them
// all together.
constexpr int cardWidth = 360;

// Stacks the children from top to bottom, and its layout makes the new box their parent. There are
// no margins and, by default, no gaps, so rows touch unless the caller asks for spacing. Children
// are added without an alignment, so they may fill the full width, and with no closing stretch any
// spare height is shared among them.
QWidget* column(const QList<QWidget*>& children, int spacing = 0) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget* child : children)
        l->addWidget(child);
    return box;
}

// Gives the dashboard samples one size and an empty callback, leaving title, colour and overflow
// picture to the caller. Passing std::nullopt for overflow means a card without a picture.
zanth::ZanthDashboardCard* dashboardCard(KitContext& kit, const QString& title, QRgb background,
                                         std::optional<zanth::ZanthDashboardCardOverflow> overflow) {
    zanth::ZanthDashboardCard::Settings s;
    s.title = title;
    // fromRgba keeps the alpha byte, whereas the QColor constructor that takes a QRgb ignores it
    // and makes the colour opaque. For 0xFFCEFDD9 this gives alpha 255, red 206, green 253 and
    // blue 217.
    s.background = QColor::fromRgba(background);
    s.overflow = std::move(overflow);
    s.onTap = [] {};
    auto* card = new zanth::ZanthDashboardCard(kit, s);
    // The fixed size keeps a layout from stretching the card, so titles wrap at the same place
    // whichever variant holds it.
    card->setFixedSize(160, 120);
    return card;
}

// Puts example portal addresses and an insurer name into hooks made for this kit. It must run
// before the link or contact widgets are created, as they receive the kit but none of these values
// directly. The callers here leave demo at false, so isMarketPlaceUser answers false for them.
void withPortals(KitContext& kit, bool demo = false) {
    auto* hooks = new zanth::ZanthKitHooks(kit);
    hooks->portals.intranetPortal = QStringLiteral("https://portal.example.invalid");
    hooks->portals.learningPortal = QStringLiteral("https://learning.example.invalid");
    hooks->portals.serviceDesk = QStringLiteral("https://servicedesk.example.invalid");
    hooks->portals.insurerName = QStringLiteral("«Пример Страхование»");
    // demo is captured by value because the stored function outlives this call; a reference to the
    // parameter would dangle once withPortals returns.
    hooks->isMarketPlaceUser = [demo] { return demo; };
}

// Runs during static initialization, as nothing calls it by name. The lambda captures nothing, so
// the list it builds depends on no local state.
const gallery::Registration cardsLinksGallery("cards_links", [] {
    QList<gallery::Element> elements;
    elements.push_back({"zanth_card",
                        {
                            {"with a footer button",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ZanthActionButton::Settings b;
                                 b.text = QStringLiteral("Перейти");
                                 b.onTap = [] {};
                                 // The braces fill the card's settings by position: title, text,
                                 // then the list of footer widgets. Changing the order of those
                                 // settings would change what each value means here.
                                 return new zanth::ZanthCard(
                                     kit,
                                     {QStringLiteral("Нет доступа"),
                                      QStringLiteral("Раздел откроется после подтверждения учётной записи."),
                                      {new zanth::ZanthActionButton(kit, b)}});
                             },
                             cardWidth},
                        }});
    elements.push_back(
        {"zanth_dashboard_card",
         {
             {"title, no picture; four-line title cut at three",
              [](KitContext& kit) -> QWidget* {
                  // Laid out by hand because column only stacks downwards. Two cards of 160 take
                  // 320 of the 360, which leaves 40 for the layout's own spacing and the stretch
                  // that holds them to the left.
                  auto* row = new QWidget;
                  auto* l = new QHBoxLayout(row);
                  l->setContentsMargins(0, 0, 0, 0);
                  l->addWidget(dashboardCard(kit, QStringLiteral("Моя команда"), 0xFFCEFDD9, std::nullopt));
                  // The title is made long enough to overrun the card, so the cut at three lines
                  // can be seen beside a short title in the same row.
                  l->addWidget(dashboardCard(
                      kit,
                      QStringLiteral("Наша история развития, длинное название на четыре строки в плитке"),
                      0xFFDADDFD, std::nullopt));
                  l->addStretch();
                  return row;
              },
              cardWidth},
             {"overflow picture (missing asset: grey box)",
              [](KitContext& kit) -> QWidget* {
                  // Filled in field by field and then passed where an optional is expected, which
                  // wraps it and so turns the picture on. The factors differ, 0.5 for width and
                  // 0.6 for height, so a mix-up of the two would show.
                  zanth::ZanthDashboardCardOverflow o;
                  o.picture = QStringLiteral("packages/zanth_common/assets/images/dashboard/team.png");
                  o.widthFactor = 0.5;
                  o.heightFactor = 0.6;
                  return dashboardCard(kit, QStringLiteral("Аналитические панели"), 0xFFCDB5F9, o);
              },
              cardWidth},
         }});
    elements.push_back({"zanth_content_preview_card",
                        {
                            {"title only (no picture: the empty box)",
                             [](KitContext& kit) -> QWidget* {
                                 // Sets the title and the callback alone, so every other part of
                                 // the card is seen with its default.
                                 zanth::ZanthContentPreviewCard::Settings s;
                                 s.title = QStringLiteral("Забег в парке");
                                 s.onTap = [] {};
                                 return new zanth::ZanthContentPreviewCard(kit, s);
                             },
                             cardWidth},
                            {"top label, subtitle, favourite on",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ZanthContentPreviewCard::Settings s;
                                 s.title = QStringLiteral("Скидка 20 % в спортзал");
                                 s.subtitle = QStringLiteral("до 31 мая");
                                 s.topLabel = QStringLiteral("СПОРТ");
                                 // showFavourite and favourite are separate flags: the first
                                 // brings up the mark, the second sets its state. Both are needed
                                 // for this sample.
                                 s.showFavourite = true;
                                 s.favourite = true;
                                 s.onFavourite = [] {};
                                 s.onTap = [] {};
                                 return new zanth::ZanthContentPreviewCard(kit, s);
                             },
                             cardWidth},
                            {"favourite busy",
                             [](KitContext& kit) -> QWidget* {
                                 // Besides the busy mark, this variant is the one that tries the
                                 // alignment settings: title and cross axis to the left, main axis
                                 // at the end. onTap stays unset, unlike in the two variants
                                 // before it.
                                 zanth::ZanthContentPreviewCard::Settings s;
                                 s.title = QStringLiteral("Мастер-класс");
                                 s.showFavourite = true;
                                 s.favouriteBusy = true;
                                 s.onFavourite = [] {};
                                 s.titleAlignment = Qt::AlignLeft;
                                 s.crossAxisAlignment = Qt::AlignLeft;
                                 s.mainAxisAlignment = zanth::ZanthContentPreviewCard::ColumnAlignment::end;
                                 return new zanth::ZanthContentPreviewCard(kit, s);
                             },
                             cardWidth},
                        }});
    elements.push_back({"zanth_cms_contacts_section",
                        {
                            {"every field",
                             [](KitContext& kit) -> QWidget* {
                                 withPortals(kit);
                                 zanth::ZanthCmsContactsSection::Settings s;
                                 s.contactName = QStringLiteral("Иван Петров");
                                 s.address = QStringLiteral("ул. Примерная, 1");
                                 // The two numbers are written in different ways, one with a plus,
                                 // brackets and dashes, the other as bare digits starting with 8.
                                 // After the first digit both hold the same ten digits, so the two
                                 // rows can be compared for how Phone treats each form.
                                 s.workPhone = zanth::Phone(QStringLiteral("+7 (900) 123-45-67"));
                                 s.mobilePhone = zanth::Phone(QStringLiteral("89001234567"));
                                 s.email = QStringLiteral("ivan@example.invalid");
                                 s.padding = QMargins(24, 12, 24, 12);
                                 return new zanth::ZanthCmsContactsSection(kit, s);
                             },
                             cardWidth},
                            {"nothing but the heading",
                             [](KitContext& kit) -> QWidget* {
                                 // Everything but the padding keeps its default, and withPortals
                                 // is not called. The padding equals that of the full variant, so
                                 // the heading can be compared in both.
                                 zanth::ZanthCmsContactsSection::Settings s;
                                 s.padding = QMargins(24, 12, 24, 12);
                                 return new zanth::ZanthCmsContactsSection(kit, s);
                             },
                             cardWidth},
                        }});
    elements.push_back({"zanth_link",
                        {
                            {"text, with a leading icon, insurer links",
                             [](KitContext& kit) -> QWidget* {
                                 withPortals(kit);
                                 zanth::ZanthLink::Settings a;
                                 a.text = QStringLiteral("Открыть инструкцию");
                                 a.onTap = [] {};
                                 // The copy must be taken before leading is set. leading is a
                                 // plain widget pointer and a widget has one parent, so copying
                                 // afterwards would give both links the same icon.
                                 zanth::ZanthLink::Settings b = a;
                                 b.leading =
                                     new zanth::GlyphIcon(zanth::ZanthTheme::iconFamily(), 59399, 16,
                                                          zanth::qcolor(kit.theme().colors().brandGreen));
                                 // The 8 is the gap between rows, in place of column's default of
                                 // 0. The two insurer links get nothing but the kit, so
                                 // withPortals has to come first.
                                 return column({new zanth::ZanthLink(kit, a), new zanth::ZanthLink(kit, b),
                                                new zanth::ZanthInsurerAccountLink(kit),
                                                new zanth::ZanthInsurerAppLink(kit)},
                                               8);
                             },
                             cardWidth},
                        }});
    elements.push_back(
        {"zanth_portal_links",
         {
             {"first-steps rows",
              [](KitContext& kit) -> QWidget* {
                  withPortals(kit);
                  // The rows appear in the order of this list and touch, since column's spacing
                  // stays 0. Three of the links take their wording from here; the escaped
                  // quotation marks belong to the text and are shown with it.
                  return column(
                      {new zanth::ZanthCorpPortalLink(kit), new zanth::ZanthLearningPortalLink(kit),
                       new zanth::ZanthPhoneBookLink(kit),
                       new zanth::ZanthLearningMapLink(kit, QStringLiteral("\"Картой обучения\"")),
                       new zanth::ZanthWorkPlanLink(kit, QStringLiteral("\"Индивидуальный план работы\"")),
                       new zanth::ZanthNewHomiesLink(kit, QStringLiteral("новому работнику")),
                       new zanth::ZanthCORONASafeLink(kit), new zanth::ZanthSSPRFLink(kit),
                       new zanth::ZanthBrandBookLink(kit), new zanth::ZanthTechSupportLink(kit),
                       new zanth::ZanthCorpUniversityLink(kit)});
              },
              cardWidth},
         }});
    elements.push_back({"for_homies_action_button",
                        {
                            {"icon tile 0xFF7DC15D",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ForHomiesActionButton::Settings s;
                                 s.title = QStringLiteral("Записаться к врачу");
                                 // The icon is a widget made by the caller and handed over as a
                                 // pointer, so each button needs a new one. Its size is
                                 // fractional, 20.4, and must not be rounded to an integer on the
                                 // way.
                                 s.icon = new zanth::GlyphIcon(zanth::ZanthTheme::iconFamily(), 59404, 20.4,
                                                               Qt::white);
                                 s.onTap = [] {};
                                 s.padding = QMargins(24, 8, 24, 8);
                                 return new zanth::ForHomiesActionButton(kit, s);
                             },
                             cardWidth},
                        }});
    // The three variants set different fields: loading alone, an error text alone, or content with
    // the draft flag. They also give a second number after cardWidth, which the other elements in
    // this list do without.
    elements.push_back({"for_homies_content_wrapper",
                        {
                            {"loading",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ForHomiesContentWrapper::Settings s;
                                 s.loading = true;
                                 return new zanth::ForHomiesContentWrapper(kit, s);
                             },
                             cardWidth, 420},
                            {"error",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ForHomiesContentWrapper::Settings s;
                                 s.errorText = QStringLiteral("Не удалось загрузить страницу");
                                 return new zanth::ForHomiesContentWrapper(kit, s);
                             },
                             cardWidth, 400},
                            {"content with the draft mark",
                             [](KitContext& kit) -> QWidget* {
                                 zanth::ForHomiesContentWrapper::Settings s;
                                 s.draft = true;
                                 auto* text = new zanth::TextView(
                                     QStringLiteral("Программа добровольного медицинского страхования"),
                                     kit.theme().text(zanth::TextRole::headlineSmall));
                                 // column is used for its box and layout even with a single child,
                                 // because the margins below are set on that layout.
                                 auto* box = column({text});
                                 // Replaces the zero margins that column has set. The order is
                                 // left, top, right, bottom, so the right side gets 60 against 24
                                 // on the left, which holds the text 36 further from that edge.
                                 box->layout()->setContentsMargins(24, 24, 60, 24);
                                 s.content = box;
                                 return new zanth::ForHomiesContentWrapper(kit, s);
                             },
                             cardWidth, 160},
                        }});
    return elements;
});

} // namespace
