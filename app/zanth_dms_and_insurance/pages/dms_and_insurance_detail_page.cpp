/*
 * Builds the page of one insurance kind from blocks in a bundled JSON resource, completed with the
 * insurers' names and contacts. The constructor walks the blocks in order and fills a column;
 * blocks that name a slot are replaced by parts made in code, such as the policy rows or the
 * calculator link. For the medical policy the page also works on the shared DmsState: it calls
 * setDateStartCalcDms on opening, reloads the policy, redraws its rows through a binding and
 * clears the calculation history on closing. A contacts section chosen by the kind follows the
 * text.
 */
#include "dms_and_insurance_detail_page.h"

#include "zanth_common/models/user/phone.h"
#include "zanth_common/services/settings/deployment.h"
#include "zanth_common/services/settings/texts_preinstalled.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/bottom_sheet_page_wrapper.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_kit_hooks.h"
#include "zanth_common/ui/kit/zanth_link.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/kit/zanth_notice_horizontal.h"
#include "zanth_common/ui/kit/zanth_pointed_list_item.h"
#include "zanth_common/ui/kit/zanth_section.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"
#include "zanth_dms_and_insurance/stores/dms_and_insurance_state.h"
#include "zanth_dms_and_insurance/stores/dms_state.h"

#include <QFile>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace zanth::dms {

namespace {

// Read and parsed once, at the first call, then kept for the life of the process. If the resource
// cannot be opened or parsed the object is empty, and a page then shows its title and contacts
// with no blocks between them.
const QJsonObject& fixedTexts() {
    static const QJsonObject texts = [] {
        QFile file(QStringLiteral(":/packages/zanth_dms_and_insurance/assets/insurance_texts.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return texts;
}

TextView* text(KitContext& kit, const QString& shown, TextRole role, QColor (*colour)(const ZanthTheme&) = nullptr) {
    // The style is worked out from the theme handed to the callback instead of being taken once,
    // so it can be applied again for another theme. A null colour keeps the colour of the role.
    auto* view = themedText(kit, shown, [role, colour](const ZanthTheme& theme) {
        TextStyle style = theme.text(role);
        if (colour)
            style = style.withColour(colour(theme));
        return style;
    }, nullptr);
    view->setSoftWrap(true);
    view->setAccessibleName(shown);
    return view;
}

// The box and its items are made without a parent: the layout gives the items to the box, and the
// caller's layout takes the box.
QWidget* bullets(KitContext& kit, const QJsonArray& items) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const QJsonValue& item : items) {
        ZanthPointedListItem::Settings s;
        s.text = item.toString();
        // The item's own padding is cleared so that the column's spacing of 12 alone sets the
        // distance between bullets.
        s.padding = QMargins();
        column->addWidget(new ZanthPointedListItem(kit, s));
    }
    return box;
}

QWidget* link(KitContext& kit, const QString& shown, std::function<void()> onTap) {
    ZanthLink::Settings s;
    s.text = shown;
    s.onTap = std::move(onTap);
    auto* view = new ZanthLink(kit, s);
    // The name is built from the shown text and so changes with it; the calculator link, whose
    // text is a sentence, is given a fixed name afterwards.
    view->setObjectName(QStringLiteral("DmsLink-") + shown);
    view->setAccessibleName(shown);
    return view;
}

// A column whose items stand `spacing` apart unless a gap before one says otherwise.
class Column {
public:
    // The layout's own spacing is 0 because distances go in as separate spacers, which lets each
    // one differ. The widget passed in must not have a layout yet.
    Column(QWidget* box, int spacing) : m_layout(new QVBoxLayout(box)), m_spacing(spacing), m_next(spacing) {
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
    }
    // Holds for the next item only. With a spacing of 12, a gap of 24 set after the first item
    // puts the second 24 below it and the third 12 below the second; a gap of 0 joins two items.
    void gap(int distance) { m_next = distance; }
    void add(QWidget* item) {
        // Before the first item no distance is added, so a gap at the very start is dropped and
        // the content begins at the top edge.
        if (m_layout->count() > 0 && m_next > 0)
            m_layout->addSpacing(m_next);
        m_layout->addWidget(item);
        m_next = m_spacing;
    }

private:
    QVBoxLayout* m_layout;
    int m_spacing;
    int m_next;
};

// The text is taken by value because replace changes it in place. The group goes first, so an
// {insurer} inside the group's name would be filled as well; a text without placeholders comes
// back unchanged.
QString filled(QString shown, const Insurers& insurers) {
    return shown.replace(QStringLiteral("{group}"), insurers.group.name)
        .replace(QStringLiteral("{insurer}"), insurers.medical.name);
}

// A site written without a scheme parses as a path and has no host, so it is shown as it stands;
// one with a scheme is cut down to its host.
QString domainOf(const QString& site) {
    const QUrl url(site);
    return url.host().isEmpty() ? site : url.host();
}

// Takes over both widgets: they come without a parent, and the body's layout adopts them.
QWidget* contacts(KitContext& kit, const QString& heading, QWidget* phone, QWidget* linkRow) {
    ZanthSectionNode::Settings s;
    s.title = QStringLiteral("Контакты");
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(themedText(kit, heading, [](const ZanthTheme& theme) {
        return theme.text(TextRole::bodyLarge).withWeight(500);
    }, nullptr));
    column->addSpacing(8);
    column->addWidget(phone);
    column->addWidget(linkRow);
    s.body = {body};
    auto* section = new ZanthSectionNode(kit, s);
    section->setObjectName(QStringLiteral("DmsAndInsuranceDetailPage__contacts"));
    return section;
}

} // namespace

Insurers Insurers::fromDeployment() {
    const Deployment& d = Deployment::current();
    Insurers i;
    i.medical.name = d.value({"insurers", "medical", "name"});
    i.medical.site = d.value({"insurers", "medical", "site"});
    i.medical.hotline = d.value({"insurers", "medical", "hotline"});
    i.medical.travelShop = d.value({"insurers", "medical", "travelShop"});
    i.medical.representativeMail = d.value({"insurers", "medical", "representativeMail"});
    i.medical.secondRepresentativeMail = d.value({"insurers", "medical", "secondRepresentativeMail"});
    // The one field here that comes from the preinstalled texts and not from the deployment's
    // values.
    i.group.name = TextsPreinstalled::insuarance();
    i.group.headOfLossSettlement = d.value({"insurers", "group", "headOfLossSettlement"});
    i.group.phone = d.value({"insurers", "group", "phone"});
    i.group.extension = d.value({"insurers", "group", "extension"});
    i.group.mail = d.value({"insurers", "group", "mail"});
    return i;
}

// For display only: the number dialled is put together from the bare digits and groupDialTail, so
// the words and brackets here do not reach the dialler.
QString DmsAndInsuranceDetailPage::groupPhoneText(const Insurers::Group& group) {
    return group.phone + QStringLiteral("  (добавочный ") + group.extension + QLatin1Char(')');
}

// For the extension 123 the tail is ",,1,,123".
QString DmsAndInsuranceDetailPage::groupDialTail(const Insurers::Group& group) {
    // The dialler adds two pauses of its own before the tail: four in all, then 1 for the
    // extension menu, two more and the extension.
    return QStringLiteral(",,1,,") + group.extension;
}

DmsAndInsuranceDetailPage::DmsAndInsuranceDetailPage(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("DmsAndInsuranceDetailPage"));
    m_state = new DmsAndInsuranceState(m_settings.type, this);
    const DmsAndInsuranceType type = m_state->type();
    // A kind the resource lacks gives an empty object here, which means no blocks and a spacing of
    // 0.
    const QJsonObject kind = fixedTexts().value(dmsAndInsuranceRouteValue(type)).toObject();
    const Insurers& insurers = m_settings.insurers;
    const bool medical = type == DmsAndInsuranceType::dmsPolicy;
    // Runs before the blocks are built, so the calculator slot and the policy block read the store
    // after this call.
    if (medical && m_settings.policy)
        m_settings.policy->setDateStartCalcDms();

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("DmsAndInsuranceDetailPage__content"));
    Column column(m_content, kind.value(QStringLiteral("spacing")).toInt());
    for (const QJsonValue& value : kind.value(QStringLiteral("blocks")).toArray()) {
        const QJsonObject block = value.toObject();
        // The first key that matches decides, so a block should carry just one of them. A gap adds
        // no widget, a block with none of these keys is read as a slot, and an unknown slot adds
        // nothing.
        if (block.contains(QStringLiteral("gap"))) {
            column.gap(block.value(QStringLiteral("gap")).toInt());
        } else if (block.contains(QStringLiteral("heading"))) {
            column.add(text(kit, filled(block.value(QStringLiteral("heading")).toString(), insurers),
                            TextRole::headlineSmall));
        } else if (block.contains(QStringLiteral("paragraph"))) {
            column.add(text(kit, filled(block.value(QStringLiteral("paragraph")).toString(), insurers),
                            TextRole::bodyLarge));
        } else if (block.contains(QStringLiteral("note"))) {
            // Notes and bullets are shown as written; placeholders are filled in headings,
            // paragraphs and the closing words of the travel notice.
            column.add(text(kit, block.value(QStringLiteral("note")).toString(), TextRole::bodySmall,
                            [](const ZanthTheme& theme) { return qcolor(theme.colors().mutedOrLight); }));
        } else if (block.contains(QStringLiteral("bullets"))) {
            column.add(bullets(kit, block.value(QStringLiteral("bullets")).toArray()));
        } else {
            const QString slot = block.value(QStringLiteral("slot")).toString();
            if (slot == QLatin1String("policy")) {
                column.add(buildPolicyBlock());
            } else if (slot == QLatin1String("services")) {
                column.add(bullets(kit, kind.value(m_settings.isMainOffice ? QStringLiteral("servicesMainOffice")
                                                                            : QStringLiteral("services"))
                                            .toArray()));
            } else if (slot == QLatin1String("insurerLinks")) {
                column.add(new ZanthInsurerAccountLink(kit));
                column.add(new ZanthInsurerAppLink(kit));
            } else if (slot == QLatin1String("calculator")) {
                // Read once while the page is built and not bound: the link appears if at that
                // moment the store holds a policy with a programme and does not hide the
                // calculation.
                const std::optional<Dms> dms = m_settings.policy ? m_settings.policy->bindableDms().value() : std::nullopt;
                if (dms && dms->dmsProgram && !m_settings.policy->hideCalculateDms()) {
                    m_calculator = link(kit, QStringLiteral("Рассчитать стоимость новой программы"), [this] {
                        if (m_settings.openCalculator)
                            m_settings.openCalculator();
                    });
                    // Replaces the name that link made from the shown text, so the link can be
                    // found whatever its wording.
                    m_calculator->setObjectName(QStringLiteral("DmsCalcCostLink"));
                    column.add(m_calculator);
                }
            } else if (slot == QLatin1String("travelNotice")) {
                // One running text joined from the resource's fragments and the two addresses.
                // Only the separators around the addresses are added here, so the other fragments
                // have to bring their own spaces and stops.
                const QString running = kind.value(QStringLiteral("noticeOpening")).toString() +
                                        insurers.medical.representativeMail + QStringLiteral(" или ") +
                                        insurers.medical.secondRepresentativeMail + QStringLiteral(". ") +
                                        kind.value(QStringLiteral("noticeMiddle")).toString() +
                                        kind.value(QStringLiteral("noticeShop")).toString() +
                                        filled(kind.value(QStringLiteral("noticeClosing")).toString(), insurers);
                auto* notice = new ZanthNoticeHorizontal(kit, running);
                notice->setAccessibleName(running);
                column.add(notice);
                // The notice's addresses and shop, each a link of its own under it.
                for (const QString& mail : {insurers.medical.representativeMail, insurers.medical.secondRepresentativeMail})
                    column.add(link(kit, mail, [&kit, mail] { kit_hooks::launchUrl(kit, QStringLiteral("mailto:") + mail); }));
                // The link repeats the notice's words for the shop, while the address it opens
                // comes from the insurers' settings. The local copy gives the handler a string of
                // its own.
                const QString shop = insurers.medical.travelShop;
                column.add(link(kit, kind.value(QStringLiteral("noticeShop")).toString(),
                                [&kit, shop] { kit_hooks::launchUrl(kit, shop); }));
            }
        }
    }

    QWidget* contact = nullptr;
    // The medical policy and the travel insurance lead to the medical insurer's hotline and site;
    // the accident and life insurance lead to the group's head of loss settlement.
    if (type == DmsAndInsuranceType::dmsPolicy || type == DmsAndInsuranceType::travelInsurance) {
        const QString hotline = insurers.medical.hotline;
        const QString site = insurers.medical.site;
        contact = contacts(kit, insurers.medical.name,
                           link(kit, hotline, [&kit, hotline] { kit_hooks::callTo(kit, Phone(hotline)); }),
                           link(kit, domainOf(site), [&kit, site] { kit_hooks::launchUrl(kit, site); }));
    } else {
        const Insurers::Group group = insurers.group;
        auto dial = m_settings.dial;
        QString digits = group.phone;
        // Drops everything but digits, so "8 (12) 34-56" becomes 8123456. This form is dialled
        // only when Phone below gives no number.
        digits.remove(QRegularExpression(QStringLiteral("\\D")));
        // A Russian number in its international digits, 8 at the front read as 7.
        digits = Phone(group.phone).phone().value_or(digits);
        contact = contacts(kit, QStringLiteral("Начальник отдела урегулирования убытков ") + group.headOfLossSettlement,
                           link(kit, groupPhoneText(group), [dial, digits, group] {
                               // The callback is optional, and without it a tap does nothing. The
                               // extension goes as a separate argument because it is keyed in
                               // after the call is answered and is not part of the number.
                               if (dial)
                                   dial(digits, groupDialTail(group));
                           }),
                           link(kit, group.mail, [&kit, mail = group.mail] {
                               kit_hooks::launchUrl(kit, QStringLiteral("mailto:") + mail);
                           }));
    }

    auto* inner = new QWidget;
    auto* innerColumn = new QVBoxLayout(inner);
    // Margins are whole pixels, so the computed padding is rounded to the nearest one.
    innerColumn->setContentsMargins(0, 0, 0, int(std::lround(layout::defaultBottomPadding(1280, false))));
    innerColumn->setSpacing(0);
    // Only the text blocks get the 24 margin; the contacts section is added beside this box, so it
    // runs the full width of the page.
    auto* padded = new QWidget;
    auto* paddedLayout = new QVBoxLayout(padded);
    paddedLayout->setContentsMargins(24, 24, 24, 24);
    paddedLayout->addWidget(m_content);
    innerColumn->addWidget(padded);
    innerColumn->addWidget(contact);

    BottomSheetPageWrapper::Settings page;
    page.title = dmsAndInsuranceTitle(type);
    page.titleMaxLines = 2;
    // Two lines of title need the taller bar.
    const QFontMetrics metrics(kit.theme().text(TextRole::titleLarge).font());
    // The title is measured in the current theme's font: wider than 1280 - 100 = 1180 gives a bar
    // of 80, anything up to that 60. The title was set just above, so it can be dereferenced.
    page.toolbarHeight = metrics.horizontalAdvance(*page.title) > 1280 - 100 ? 80 : 60;
    page.children = {inner};
    page.contentColour = qcolor(kit.theme().colors().background);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The settings are moved from here, so nothing may read page after this line; the title's
    // measurement has to come before it.
    auto* frame = new BottomSheetPageWrapper(kit, std::move(page), this);
    layout->addWidget(frame);
    QWidget* viewport = frame->scrollView()->viewport();
    // contentColour above is taken once from the theme at hand; this keeps the viewport in step
    // with later themes. Window and Base both get the colour, so the result is the same whichever
    // of the two roles fills the background.
    followTheme(kit, viewport, [viewport](const ZanthTheme& theme) {
        QPalette content = viewport->palette();
        content.setColor(QPalette::Window, qcolor(theme.colors().background));
        content.setColor(QPalette::Base, qcolor(theme.colors().background));
        viewport->setPalette(content);
    });
}

// The history lives in the shared store and would otherwise outlast the page. m_state is a child
// of the page and can still be read here, because QObject deletes the children only after this
// body has run.
DmsAndInsuranceDetailPage::~DmsAndInsuranceDetailPage() {
    if (m_state->type() == DmsAndInsuranceType::dmsPolicy && m_settings.policy)
        m_settings.policy->calculateHistoryClear();
}

// Returns the block while the policy may still be loading; the rows are made in fillPolicyBlock,
// which the binding calls.
QWidget* DmsAndInsuranceDetailPage::buildPolicyBlock() {
    m_policy = new QWidget;
    m_policy->setObjectName(QStringLiteral("DmsAndInsuranceDetailPage__dmsInfo"));
    auto* column = new QVBoxLayout(m_policy);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Without a store the block stays an empty widget and nothing is bound, so fillPolicyBlock
    // does not run and can use the store without a test.
    if (!m_settings.policy)
        return m_policy;
    DmsState* policy = m_settings.policy;
    // The load is started and not awaited, so the page opens without waiting for the network; what
    // it changes in the store reaches the block through the binding below.
    spawn(m_policy, policy->loadDms(true), "the policy block's quiet reload");
    bind(m_policy, policy->bindableDms(), [this](const std::optional<Dms>&) { fillPolicyBlock(); });
    return m_policy;
}

// Makes the rows anew on each change instead of updating them, since fields can appear or vanish.
// It relies on m_policy having its layout, which buildPolicyBlock sets before it binds.
void DmsAndInsuranceDetailPage::fillPolicyBlock() {
    auto* column = static_cast<QVBoxLayout*>(m_policy->layout());
    // takeAt gives up the layout item but does not delete the widget it holds, so both are
    // deleted; left alone, the old rows would stay visible under the new ones.
    while (QLayoutItem* item = column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const std::optional<Dms> dms = m_settings.policy->bindableDms().value();
    // Comes after the clearing, so a policy that is gone from the store leaves the block empty
    // instead of showing old rows.
    if (!dms)
        return;
    auto row = [this, column](const QString& title, const QString& value) {
        ZanthListTile::Settings s;
        s.title = title;
        s.value = value;
        s.valueMaxLines = 2;
        auto* tile = new ZanthListTile(m_kit, s);
        tile->setObjectName(QStringLiteral("DmsAndInsuranceDetailPage__policyRow"));
        // The policy number's title ends in a space, so the title is trimmed before it is joined;
        // the accessible name then has a single space between title and value.
        tile->setAccessibleName(title.trimmed() + QLatin1Char(' ') + value);
        column->addWidget(tile);
    };
    // A missing field gets no row, so the block holds from none to three; a present but empty text
    // still gets one.
    if (dms->policyNumber)
        row(QStringLiteral("Номер страхового полиса "), *dms->policyNumber);
    if (dms->dmsProgram)
        row(QStringLiteral("Программа ДМС"), dms->dmsProgram->name);
    if (dms->location)
        row(QStringLiteral("Территориальное размещение"), *dms->location);
}

QStringList DmsAndInsuranceDetailPage::texts() const {
    QStringList shown;
    // Searches all levels below the page and follows the object tree, not the places on the
    // screen. isVisibleTo asks whether a view would show if the page did, so the result does not
    // depend on the page being open, and views hidden inside it are left out.
    for (TextView* view : findChildren<TextView*>())
        if (view->isVisibleTo(this))
            shown << view->text();
    return shown;
}

} // namespace zanth::dms
