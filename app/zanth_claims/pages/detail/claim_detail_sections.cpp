/*
 * Turns a claim into the stacked widgets of its detail page, with one entry function for each of
 * the four sections. Each entry gathers a header, rows, photos, the creation line and the answer
 * from small shared helpers and returns them as a single column. Optional blocks are represented
 * by null pointers, which are dropped before or during layout. The widgets are made without a
 * parent and get one when a layout takes them in, so a block that is created must also be placed.
 * The service desk section adds the comment thread, whose open state lives in the comments store
 * and thus survives a rebuild of the page.
 */
#include "claim_detail_sections.h"

#include "zanth_claims/comments/stores/claim_comment_state.h"
#include "zanth_claims/stores/claims_state.h"
#include "zanth_claims/ui/claim_card.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_checkbox.h"
#include "zanth_common/ui/kit/zanth_section.h"
#include "zanth_common/ui/kit/zanth_tag.h"
#include "zanth_common/ui/kit/zanth_typography.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/claims_styles.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

namespace zanth::claims {

namespace {

// These are Private Use code points: they have a picture only in the icon font and would show as
// blanks or boxes in a text font.
constexpr char32_t kPencil = 0xE826;
constexpr char32_t kHistoryIcon = 0xE96F;
constexpr char32_t kArrowIcon = 0xE814;
// Serves three places: the marker of other people's comments, the pencil by an edited date and the
// fallback for an unmatched status.
constexpr QRgb kOthersMarker = kClaimsStyle.othersMarker;

// Dereferences without a check, so the blocks must carry a context with a kit before any helper is
// called.
KitContext& kitOf(const ClaimDetailBlocks& blocks) { return *blocks.context->kit; }

// Skips null children, so callers can pass optional blocks straight in and no doubled gap appears
// where one is missing. The layout takes the children over as children of the box.
QWidget* column(const QList<QWidget*>& children, int spacing, QWidget* parent = nullptr) {
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* child : children) {
        if (child)
            layout->addWidget(child);
    }
    return box;
}

QWidget* row(const ClaimDetailBlocks& blocks, const QString& title, const QString& value) {
    ZanthSection::Settings s;
    s.label = title;
    s.value = value;
    s.spacing = 4;
    auto* section = new ZanthSection(kitOf(blocks), s);
    section->setObjectName(QStringLiteral("ClaimDetailRow"));
    // Label and value are read out as one phrase, such as "Куда: Москва", not as two separate
    // texts.
    section->setAccessibleName(title + QLatin1Char(' ') + value);
    return section;
}

QWidget* secondaryText(const ClaimDetailBlocks& blocks, const QString& text) {
    return themedText(kitOf(blocks), text, [](const ZanthTheme& theme) {
        // fromRgba() keeps the alpha byte, which the plain QColor constructor from a QRgb would
        // drop.
        return theme.text(TextRole::bodyMedium).withColour(QColor::fromRgba(theme.pick(kClaimsStyle.othersCaption)));
    }, nullptr);
}

// The tag sits in a holder with a stretch after it, so it keeps its own width at the left instead
// of filling the column. Its colours are picked once for the current theme; a theme change reaches
// it through the page's rebuild.
QWidget* statusTag(const ClaimDetailBlocks& blocks, ClaimStatus status) {
    KitContext& kit = kitOf(blocks);
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    const ClaimsStyle::Tag& style = claimStatusTagStyle(status);
    ZanthTag::Settings s;
    s.text = claimStatusLabel(status);
    s.background = qcolor(kit.theme().pick(style.background));
    s.foreground = qcolor(kit.theme().pick(style.foreground));
    // A zero icon means the style has none, so the setting is left untouched.
    if (style.icon)
        s.icon = style.icon;
    auto* tag = new ZanthTag(kit, s);
    tag->setObjectName(QStringLiteral("ClaimStatusTag"));
    if (style.icon)
        tag->setProperty("glyph", QString::number(static_cast<uint>(style.icon), 16));
    tag->setAccessibleName(claimStatusLabel(status));
    layout->addWidget(tag);
    layout->addStretch(1);
    return holder;
}

QWidget* headline(const ClaimDetailBlocks& blocks, const QString& text) {
    return themedText(kitOf(blocks), text,
                      [](const ZanthTheme& theme) { return theme.text(TextRole::titleMedium).withWeight(500); }, nullptr);
}

// The status tag, the type's name the store knows, then the rows 12 apart after a gap of 12.
QWidget* header(const ClaimDetailBlocks& blocks, const Claim& claim, QList<QWidget*> rows) {
    QList<QWidget*> top{statusTag(blocks, claim.status)};
    // A type the claims store does not know leaves just the tag, without a headline.
    if (const std::optional<ClaimTypeModel> type = blocks.context->state->claimTypeByCode(claim.claimType))
        top << headline(blocks, type->description);
    QWidget* head = column(top, 8);
    // The rows are taken by value because this call edits the list.
    rows.removeAll(nullptr);
    // Without rows the head is returned alone; wrapping it with an empty column would leave a gap
    // of 12 below it.
    if (rows.isEmpty())
        return head;
    auto* box = column({head, column(rows, 12)}, 12);
    return box;
}

QWidget* createdLine(const ClaimDetailBlocks& blocks, const Claim& claim) {
    auto* line = secondaryText(blocks, QStringLiteral("Создано ") + claim.formattedCreatedDate());
    line->setObjectName(QStringLiteral("ClaimCreatedLine"));
    return line;
}

// The name wins and the number stands in for it: with number "0123" and an empty name the row
// shows "0123".
QWidget* vspRow(const ClaimDetailBlocks& blocks, const Claim& claim) {
    const QString value = claim.vspName && !claim.vspName->isEmpty() ? *claim.vspName : claim.vspNumber.value_or(QString());
    return row(blocks, QStringLiteral("Наименование ВСП:"), value);
}

// Looks at the number only, so a claim with a name but no number gets no row at all. Callers test
// this before vspRow().
bool hasVsp(const Claim& claim) { return claim.vspNumber && !claim.vspNumber->isEmpty(); }

// The server's title of a chosen code, also of one the app has no value for; nothing when none was chosen.
template <typename E>
std::optional<QString> codeTitle(const ClaimsState& state, const std::optional<E>& value,
                                 const QMap<QString, QString>& unknownCodes, const char* key) {
    // A value the app knows is turned back into its server code for the lookup and takes
    // precedence over unknownCodes.
    if (value)
        return state.subtypeTitleByCode(code(*value));
    // The map is keyed by the field's name, such as "payingCardType", so the key passed in must
    // match the one used when the claim was read. A missing entry gives nullopt, and the caller
    // then leaves out the row.
    const auto unknown = unknownCodes.constFind(QLatin1String(key));
    if (unknown == unknownCodes.cend())
        return std::nullopt;
    return state.subtypeTitleByCode(*unknown);
}

// A stored photo that opens the viewer.
QWidget* thumbnail(const ClaimDetailBlocks& blocks, const StorageFile& file, int index) {
    KitContext& kit = kitOf(blocks);
    // The storage base is resolved once while building; the picture and the tap then use the same
    // address.
    const QString base = blocks.context->storageBase ? blocks.context->storageBase() : QString();
    auto* surface = new InkSurface;
    surface->setObjectName(QStringLiteral("ClaimDetailPhoto"));
    surface->setFixedSize(96, 96);
    surface->setFocusPolicy(Qt::StrongFocus);
    // The index counts from zero and the spoken number from one: index 0 is "Фотография 1".
    surface->setAccessibleName(QStringLiteral("Фотография %1").arg(index + 1));
    accessible::setRole(surface, QAccessible::Button);
    auto* layout = new QVBoxLayout(surface);
    layout->setContentsMargins(0, 0, 0, 0);
    UIImageView::Settings s;
    s.source = file.url(base).toString();
    s.width = 96;
    s.height = 96;
    s.cornerRadius = CornerRadii::all(8);
    s.errorIcon = true;
    auto* picture = new UIImageView(kit, s);
    // The picture covers the whole surface and would otherwise take the clicks meant for the
    // surface's tap handler.
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(picture);
    // Taken out of blocks because the tap comes later, when the caller's local ClaimDetailBlocks
    // no longer exists. The context itself belongs to the page.
    const ClaimsPagesContext* context = blocks.context;
    surface->setOnTap([context, file, base] {
        if (context->openFiles)
            context->openFiles({file.asAttachedFile(base)}, 0);
    });
    return surface;
}

QWidget* photos(const ClaimDetailBlocks& blocks, const QList<StorageFile>& files, const QString& title) {
    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(12);
    // Three pictures to a line: file 4 goes to row 4 / 3 = 1, column 4 % 3 = 1, the middle of the
    // second line.
    for (int i = 0; i < files.size(); ++i)
        layout->addWidget(thumbnail(blocks, files[i], i), i / 3, i % 3, Qt::AlignLeft);
    // Column 3 holds no picture. It takes up the spare width, so the three real columns stay 12
    // apart at the left instead of spreading over the page.
    layout->setColumnStretch(3, 1);
    auto* box = column({secondaryText(blocks, title), grid}, 8);
    box->setObjectName(QStringLiteral("ClaimDetailPhotos"));
    return box;
}

QWidget* divider(const ClaimDetailBlocks& blocks, double thickness) {
    ZanthDivider::Settings s;
    // Height and thickness are equal, so the line adds no space of its own and the column's
    // spacing alone sets the gaps.
    s.height = thickness;
    s.thickness = thickness;
    return new ZanthDivider(kitOf(blocks), s);
}

// Lays out a divider, a heading that depends on the status, the answer and its date. It does not
// check whether an answer should be shown: the callers decide that, by showsAnswer() or by the
// mere presence of the answer.
QWidget* answerBlock(const ClaimDetailBlocks& blocks, const Claim& claim, double dividerThickness) {
    KitContext& kit = kitOf(blocks);
    QList<QWidget*> parts{divider(blocks, dividerThickness)};
    QString heading;
    if (claim.status == ClaimStatus::completed)
        heading = QStringLiteral("Заявка исполнена");
    else if (claim.status == ClaimStatus::rejected)
        heading = QStringLiteral("Причина отклонения:");
    // Statuses other than completed and rejected get the answer without a heading.
    if (!heading.isEmpty()) {
        auto* head = themedText(kit, heading, [](const ZanthTheme& theme) {
            return theme.text(TextRole::bodyLarge).withSize(16).withWeight(500);
        }, nullptr);
        head->setObjectName(QStringLiteral("ClaimAnswerHeading"));
        parts << head;
    }
    auto* answer = themedText(kit, claim.answer.value_or(QString()),
                              [](const ZanthTheme& theme) { return theme.text(TextRole::bodyLarge); }, nullptr);
    answer->setObjectName(QStringLiteral("ClaimAnswer"));
    // A long answer is cut after 30 lines with an ellipsis, while the accessible name set below
    // keeps the full text.
    answer->setMaxLines(30);
    answer->setEllipsis(true);
    answer->setAccessibleName(claim.answer.value_or(QString()));
    parts << answer;
    if (claim.statusUpdated)
        parts << secondaryText(blocks, claim.statusUpdated->toString(QStringLiteral("dd.MM.yyyy")));
    return column(parts, 12);
}

// Stricter than the test of material aid and of work and salary, which ask only that an answer is
// present. Here an empty answer or a status that is not terminal hides the block.
bool showsAnswer(const Claim& claim) {
    return claim.answer && !claim.answer->isEmpty() && isTerminalStatus(claim.status);
}

// The locale is fixed, so month names come out in Russian ("5 марта") whatever language the system
// uses.
QString russianDate(const QDateTime& time, const QString& format) { return QLocale(QLocale::Russian).toString(time, format); }

// Picks the rows by the claim's dynamic type and fixes their order for each kind. Plain text
// fields without a test are shown even when empty; the tested ones disappear with their label.
QList<QWidget*> supplyRows(const ClaimDetailBlocks& blocks, const Claim& claim) {
    const ClaimsState& state = *blocks.context->state;
    QList<QWidget*> rows;
    // Built up front because each branch shows it, only at a different place. A new branch must
    // place it too, or the widget is left without a parent and is not freed. The colon is added
    // here, since claimCommentRowLabel() returns the bare words.
    QWidget* comment = row(blocks, claimCommentRowLabel(claim.claimType) + QLatin1Char(':'), claim.description);
    if (const auto* trip = dynamic_cast<const TripClaim*>(&claim)) {
        if (hasVsp(claim))
            rows << vspRow(blocks, claim);
        rows << row(blocks, QStringLiteral("Откуда:"), trip->from) << row(blocks, QStringLiteral("Куда:"), trip->to)
             << row(blocks, QStringLiteral("Дата и время поездки:"),
                    russianDate(trip->eventTime, QStringLiteral("d MMMM, yyyy HH:mm")))
             << row(blocks, QStringLiteral("Кол-во человек:"), QString::number(trip->amount)) << comment;
    } else if (const auto* recruitment = dynamic_cast<const ReqruitmentClaim*>(&claim)) {
        if (hasVsp(claim))
            rows << vspRow(blocks, claim);
        // The vacancy is stored as a code and shown by its title from the claims store.
        if (!recruitment->vacancy.isEmpty())
            rows << row(blocks, QStringLiteral("Должность:"), state.subtypeTitleByCode(recruitment->vacancy));
        // The entries become one value with a line for each, not a row for each.
        if (!recruitment->candidateFunctionality.isEmpty())
            rows << row(blocks, QStringLiteral("Функционал"), recruitment->candidateFunctionality.join(QLatin1Char('\n')));
        if (!recruitment->candidateRequirements.isEmpty())
            rows << row(blocks, QStringLiteral("Требования к кандидату"),
                        recruitment->candidateRequirements.join(QLatin1Char('\n')));
        rows << comment;
    } else if (const auto* promo = dynamic_cast<const PromoClaim*>(&claim)) {
        if (hasVsp(claim))
            rows << vspRow(blocks, claim);
        // codeTitle() also covers a code the app has no value for, so a category added on the
        // server still shows; only an unchosen one drops the row.
        if (const std::optional<QString> shown = codeTitle(state, promo->promoCategoryType, promo->unknownCodes, "promoCategoryType");
            shown)
            rows << row(blocks, QStringLiteral("Категория обращения:"), *shown);
        if (!promo->size.isEmpty())
            rows << row(blocks, QStringLiteral("Размер плаката:"), promo->size);
        rows << comment << row(blocks, QStringLiteral("Количество:"), QString::number(promo->amount));
    } else if (const auto* card = dynamic_cast<const PayingCardClaim*>(&claim)) {
        if (hasVsp(claim))
            rows << vspRow(blocks, claim);
        if (const std::optional<QString> shown = codeTitle(state, card->payingSystemType, card->unknownCodes, "payingSystemType"); shown)
            rows << row(blocks, QStringLiteral("Платёжная система:"), *shown);
        if (const std::optional<QString> shown = codeTitle(state, card->payingCardType, card->unknownCodes, "payingCardType"); shown)
            rows << row(blocks, QStringLiteral("Вид карты:"), *shown);
        if (const std::optional<QString> shown = codeTitle(state, card->currencyType, card->unknownCodes, "currencyType"); shown)
            rows << row(blocks, QStringLiteral("Вылюта:"), *shown);
        rows << row(blocks, QStringLiteral("Количество карт:"), QString::number(card->amount)) << comment;
    } else if (const auto* business = dynamic_cast<const BusinessCardClaim*>(&claim)) {
        // The address comes before the VSP row here, unlike in the other branches, where the VSP
        // row leads.
        if (!business->address.isEmpty())
            rows << row(blocks, QStringLiteral("Адрес:"), business->address);
        if (hasVsp(claim))
            rows << vspRow(blocks, claim);
        rows << comment << row(blocks, QStringLiteral("ФИО:"), business->fio);
        if (!business->titleDisplay.isEmpty())
            rows << row(blocks, QStringLiteral("Должность:"), business->titleDisplay);
        if (!business->workPhone.isEmpty())
            rows << row(blocks, QStringLiteral("Телефон:"), business->workPhone);
        if (!business->email.isEmpty())
            rows << row(blocks, QStringLiteral("Корпоративная почта:"), business->email);
    } else {
        // Claims of no special type end here, with the label of the comment row alone telling
        // their kinds apart.
        if (hasVsp(claim))
            rows << vspRow(blocks, claim);
        rows << comment;
    }
    return rows;
}

// Null when there is no number; the sections strip it from their parts.
QWidget* zetraRow(const ClaimDetailBlocks& blocks, const Claim& claim) {
    return claim.zetraIncidentId.isEmpty() ? nullptr
                                           : row(blocks, QStringLiteral("Номер обращения в ЗЕТРА:"), claim.zetraIncidentId);
}

// Shows a yes or no that cannot be changed. The state is given both by the picture of the box and
// by the row's accessible name, for example "Оклад: да".
QWidget* checkRow(const ClaimDetailBlocks& blocks, const QString& title, bool ticked) {
    KitContext& kit = kitOf(blocks);
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    ZanthCheckbox::Settings s;
    s.value = ticked;
    // The box is not marked disabled; it is kept from reacting by the two calls below, which shut
    // out the mouse and the keyboard focus.
    s.isDisabled = false;
    auto* check = new ZanthCheckbox(kit, s);
    check->setAttribute(Qt::WA_TransparentForMouseEvents);
    check->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(check, 0, Qt::AlignVCenter);
    layout->addWidget(themedText(kit, title, [](const ZanthTheme& theme) { return theme.text(TextRole::bodyLarge); }, nullptr), 1,
                      Qt::AlignVCenter);
    box->setObjectName(QStringLiteral("ClaimCheckRow"));
    box->setAccessibleName(title + (ticked ? QStringLiteral(": да") : QStringLiteral(": нет")));
    // The role and the checked state sit on the whole row, so that assistive tools meet one
    // checkbox with its title.
    accessible::setRole(box, QAccessible::CheckBox);
    accessible::setChecked(box, ticked);
    return box;
}

// The history block: its header opens and closes the steps and the reply button.
class HistoryBlock : public QWidget {
public:
    // Sets up the header, the deferred steps and the reply button, and only then applies the
    // stored open state, because setOpen() touches all three. The comments store is held by
    // reference and must outlive the block.
    HistoryBlock(const ClaimDetailBlocks& blocks, ClaimCommentsLocalState& comments) : m_comments(comments) {
        KitContext& kit = kitOf(blocks);
        setObjectName(QStringLiteral("ClaimCommentsHistory"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        m_header = new InkSurface(this);
        m_header->setObjectName(QStringLiteral("ClaimCommentsHistoryHeader"));
        m_header->setFocusPolicy(Qt::StrongFocus);
        m_header->setAccessibleName(QStringLiteral("История общения"));
        accessible::setRole(m_header, QAccessible::Button);
        auto* head = new QHBoxLayout(m_header);
        head->setContentsMargins(0, 8, 0, 8);
        head->setSpacing(8);
        auto* icon = new GlyphIcon(ZanthTheme::iconFamily(), kHistoryIcon, 20, qcolor(kit.theme().colors().icon), m_header);
        followThemeColour(kit, icon, [](const ZanthTheme& theme) { return qcolor(theme.colors().icon); });
        head->addWidget(icon);
        head->addWidget(themedText(kit, QStringLiteral("История общения"),
                                   [](const ZanthTheme& theme) { return theme.text(TextRole::bodyLarge).withWeight(500); },
                                   m_header),
                        1);
        m_arrow = new GlyphIcon(ZanthTheme::iconFamily(), kArrowIcon, 20, qcolor(kit.theme().colors().icon), m_header);
        followThemeColour(kit, m_arrow, [](const ZanthTheme& theme) { return qcolor(theme.colors().icon); });
        head->addWidget(m_arrow);
        layout->addWidget(m_header);

        // The context pointer, the type and the store are copied out one by one for the taps
        // below; blocks is only a reference to the caller's local object.
        const ClaimsPagesContext* context = blocks.context;
        const QString type = blocks.type;
        ClaimCommentsLocalState* store = &comments;
        // The claim is looked up at the moment of the tap, so its id is the current one and a tap
        // with no open claim does nothing.
        auto edit = [context, type, store](const ClaimComment& comment) {
            if (store->currentClaim() && context->openComment)
                context->openComment(store->currentClaim()->id, type, comment);
        };
        const QString base = context->storageBase ? context->storageBase() : QString();
        // The steps are laid out when the block first opens: a long thread costs the page nothing before.
        m_makeSteps = [this, &kit, layout, edit, base, store] {
            // Created with no items; the theme callback below is the one place that fills them.
            // The items carry finished colours and text styles, so they have to be made anew for
            // another theme.
            m_steps = new ZanthSteppersClaimComment(kit, {}, this);
            followTheme(kit, m_steps, [this, edit, base, store](const ZanthTheme& theme) {
                m_steps->setItems(claimCommentSteps(theme, store->comments(), edit, base));
            });
            // Index 1 is right below the header. The reply button was added in the constructor
            // before the steps exist, so appending would put the thread under the button.
            layout->insertWidget(1, m_steps);
        };
        const QList<ClaimComment>& list = comments.comments();
        // A reply is offered only when somebody else wrote last. When the user's own comment is
        // last, claimCommentSteps() may offer to edit it instead, so the two do not appear
        // together.
        if (!list.isEmpty() && !list.last().itsMine) {
            ZanthActionButton::Settings reply;
            reply.text = QStringLiteral("Ответить");
            reply.semanticLabel = QStringLiteral("Ответить");
            reply.type = ZanthActionButtonType::outlined;
            reply.onTap = [context, type, store] {
                if (store->currentClaim() && context->openComment)
                    context->openComment(store->currentClaim()->id, type, std::nullopt);
            };
            auto* button = new ZanthActionButton(kit, reply);
            button->setObjectName(QStringLiteral("ClaimCommentReply"));
            auto* indent = new QHBoxLayout;
            indent->setContentsMargins(20, 0, 0, 0);
            indent->addWidget(button);
            layout->addLayout(indent);
            m_reply = button;
        }
        m_header->setOnTap([this] { setOpen(!m_comments.isExpanded()); });
        // Must stay the last step: if the store says the block is open, this call runs m_makeSteps
        // at once and needs the arrow and the reply button in place.
        setOpen(comments.isExpanded());
    }

private:
    // The one place where the open state changes. It writes the state to the store first, so the
    // HistoryBlock made by the page's next rebuild opens the same way.
    void setOpen(bool open) {
        m_comments.setExpanded(open);
        // Runs once for a block; later openings only show the steps again.
        if (open && !m_steps)
            m_makeSteps();
        if (m_steps)
            m_steps->setVisible(open);
        if (m_reply)
            m_reply->setVisible(open);
        // Half a turn flips the arrow when open, and zero brings it back.
        m_arrow->setTurns(open ? 0.5 : 0);
        accessible::setExpanded(m_header, open);
    }

    ClaimCommentsLocalState& m_comments;
    InkSurface* m_header = nullptr;
    GlyphIcon* m_arrow = nullptr;
    // Null until the block is first opened, so closing an unopened block must test it.
    ZanthSteppersClaimComment* m_steps = nullptr;
    std::function<void()> m_makeSteps;
    // Stays null when there is no reply to offer.
    QWidget* m_reply = nullptr;
};

// Joins the creation line and the thread. The line comes from the comments store's current claim,
// not from the claim the section was given, so it is missing while that store has none.
QWidget* commentsSection(const ClaimDetailBlocks& blocks, ClaimCommentsLocalState& comments) {
    QList<QWidget*> parts;
    if (const ClaimPtr claim = comments.currentClaim())
        parts << createdLine(blocks, *claim);
    if (!comments.comments().isEmpty())
        parts << new HistoryBlock(blocks, comments);
    // Null tells request8888Section() to leave the block out, so no empty gap appears.
    if (parts.isEmpty())
        return nullptr;
    auto* box = column(parts, 8);
    // Adds 8 to the section's own spacing of 16, which sets the block 24 below the previous one.
    box->setContentsMargins(0, 8, 0, 0);
    return box;
}

} // namespace

// Gives the words without a colon; the caller adds it. Types not named here share the default
// about works and quantity.
QString claimCommentRowLabel(ClaimType type) {
    switch (type) {
    case ClaimType::businessCard:
        return QStringLiteral("Дополнительная информация");
    case ClaimType::postcash:
        return QStringLiteral("Вид подкрепления и количество");
    case ClaimType::chancery:
        return QStringLiteral("Наименование канц. товаров и количество");
    case ClaimType::furniture:
        return QStringLiteral("Вид мебели и количество");
    case ClaimType::trip:
    case ClaimType::payingCard:
        return QStringLiteral("Комментарий");
    case ClaimType::promo:
        return QStringLiteral("Описание");
    case ClaimType::recruitment:
        return QStringLiteral("Дополнительный комментарий");
    default:
        return QStringLiteral("Вид работ и количество");
    }
}

// The switch has no default, so a compiler that checks enum switches can point out a status
// without a colour. The return after it serves a value outside the named ones.
QColor claimCommentStatusColour(ClaimCommentStatus status) {
    switch (status) {
    case ClaimCommentStatus::check:
    case ClaimCommentStatus::inWork:
        return qcolor(kClaimsStyle.commentOrange);
    case ClaimCommentStatus::containsViruses:
    case ClaimCommentStatus::rejected:
    case ClaimCommentStatus::draft:
        return qcolor(kClaimsStyle.commentRed);
    case ClaimCommentStatus::registered:
    case ClaimCommentStatus::completed:
        return qcolor(kClaimsStyle.commentGreen);
    case ClaimCommentStatus::closed:
        return qcolor(kClaimsStyle.commentGrey);
    }
    return QColor::fromRgba(kOthersMarker);
}

// Maps the comments one to one, in the order given, to items with finished styles. The theme is
// read only during the call, so the result has to be made again after a theme change.
QList<ZanthSteppersClaimCommentItem> claimCommentSteps(const ZanthTheme& theme, const QList<ClaimComment>& comments,
                                                       std::function<void(const ClaimComment&)> edit,
                                                       const QString& storageBase) {
    QList<ZanthSteppersClaimCommentItem> items;
    items.reserve(comments.size());
    const TextStyle body = theme.text(TextRole::bodyMedium);
    for (int i = 0; i < comments.size(); ++i) {
        const ClaimComment& comment = comments[i];
        ZanthSteppersClaimCommentItem item;
        // Only the user's own comments have a status title in the status colour. Others keep an
        // empty title and a neutral marker.
        if (comment.itsMine) {
            item.title = claimCommentStatusLabel(comment.status);
            item.markerColor = claimCommentStatusColour(comment.status);
            item.titleStyle = body.withColour(item.markerColor).withWeight(400);
        } else {
            item.markerColor = QColor::fromRgba(kOthersMarker);
        }
        item.subtitle = comment.author;
        item.subtitleStyle = body.withSize(14).withColour(qcolor(theme.colors().primaryText));
        item.text = comment.text;
        item.textStyle = body.withSize(14).withColour(qcolor(theme.pick(kClaimsStyle.commentText)));
        // Both the flag and the date are needed. A comment marked edited but without statusUpdated
        // falls back to its itemDate and gets no pencil, so the pencil does not stand beside a
        // creation date.
        const bool edited = comment.edited && comment.statusUpdated;
        const std::optional<QDateTime> date = edited ? comment.statusUpdated : comment.itemDate;
        // With neither date the caption stays empty.
        if (date)
            item.caption = date->toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        item.captionStyle = body.withColour(QColor::fromRgba(theme.pick(kClaimsStyle.othersCaption))).withWeight(400);
        if (edited) {
            item.captionIcon = kPencil;
            item.captionIconColour = QColor::fromRgba(kOthersMarker);
        }
        const bool last = i == comments.size() - 1;
        // Only the last comment can be edited, and only if it is the user's own and neither
        // registered nor under check. For example, a rejected last comment gets the pencil; the
        // same one followed by a reply does not.
        if (last && comment.itsMine && comment.status != ClaimCommentStatus::registered &&
            comment.status != ClaimCommentStatus::check) {
            item.titleIcon = kPencil;
            item.titleIconColour = qcolor(theme.pick(kClaimsStyle.editPencil));
            if (edit)
                item.onTap = [edit, comment] { edit(comment); };
        }
        // Attachments are passed as addresses built on the storage base, in the order of the
        // files.
        if (!comment.fileInfo.isEmpty()) {
            QStringList sources;
            for (const StorageFile& file : comment.fileInfo)
                sources << file.url(storageBase).toString();
            item.attachments = sources;
        }
        items << item;
    }
    return items;
}

// Unlike the service desk section, it places the creation line itself, after the photos and before
// the answer.
QList<QWidget*> supplySection(const ClaimDetailBlocks& blocks, const Claim& claim) {
    QList<QWidget*> parts{header(blocks, claim, supplyRows(blocks, claim)), zetraRow(blocks, claim)};
    if (!claim.fileInfo.isEmpty())
        parts << photos(blocks, claim.fileInfo, QStringLiteral("Прикреплённые фотографии:"));
    parts << createdLine(blocks, claim);
    if (showsAnswer(claim))
        parts << answerBlock(blocks, claim, 1);
    // The list may contain the null of zetraRow(). It is removed here, and the rest is returned as
    // one column, so the page sees a single child with its own spacing of 16.
    parts.removeAll(nullptr);
    return {column(parts, 16)};
}

QList<QWidget*> request8888Section(const ClaimDetailBlocks& blocks, const Request8888Claim& claim,
                                   ClaimCommentsLocalState& comments) {
    QList<QWidget*> rows;
    // This type has one fixed reason, which is written out here and not read from the claim.
    if (claim.claimType == ClaimType::brightdesk8888)
        rows << row(blocks, QStringLiteral("Причина обращения:"), QStringLiteral("Ошибка"));
    if (!claim.subType8888.isEmpty())
        rows << row(blocks, QStringLiteral("Категория обращения:"),
                    blocks.context->state->subtypeTitleByCode(claim.subType8888));
    // Shown even when the description is empty, unlike the category above.
    rows << row(blocks, QStringLiteral("Описание проблемы:"), claim.description);
    QList<QWidget*> parts{header(blocks, claim, rows), zetraRow(blocks, claim)};
    if (!claim.fileInfo.isEmpty())
        parts << photos(blocks, claim.fileInfo, QStringLiteral("Прикреплённые фотографии:"));
    // Stands where the supply section has its creation line, since that line is part of this
    // block. It may be null and is then stripped below.
    parts << commentsSection(blocks, comments);
    if (showsAnswer(claim))
        parts << answerBlock(blocks, claim, 1);
    parts.removeAll(nullptr);
    return {column(parts, 16)};
}

// Does not use header(): the headline is a fixed text, so it shows even when the claims store
// knows no title for the type.
QList<QWidget*> matAidSection(const ClaimDetailBlocks& blocks, const MatAidClaim& claim) {
    QList<QWidget*> rows{row(blocks, QStringLiteral("Основание для получения пособия:"), matAidTypeLabel(claim.matAidType))};
    // The documents are put among the rows, 12 below the grounds, and not among the parts, which
    // are 24 apart.
    if (!claim.fileInfo.isEmpty())
        rows << photos(blocks, claim.fileInfo, QStringLiteral("Прикреплённые документы:"));
    QWidget* head = column({statusTag(blocks, claim.status), headline(blocks, QStringLiteral("Материальная помощь"))}, 8);
    QList<QWidget*> parts{head, column(rows, 12), createdLine(blocks, claim)};
    // The answer shows whatever the status, an empty one too.
    if (claim.answer)
        parts << answerBlock(blocks, claim, 4);
    return {column(parts, 24)};
}

// Shows what the type calls for, in a fixed order. The tests are independent of each other, so one
// claim can collect rows from several of them: a personnelReference with an amount gets the check
// rows and the number of copies.
QList<QWidget*> workAndSalarySection(const ClaimDetailBlocks& blocks, const WorkAndSalaryClaim& claim) {
    const ClaimType type = claim.claimType;
    QList<QWidget*> rows;
    if (type == ClaimType::personnelReference) {
        // The empty value turns this row into a caption for the four below. Those are shown ticked
        // or not, so the reader also sees what was left out.
        rows << row(blocks, QStringLiteral("Что нужно указать:"), QString())
             << checkRow(blocks, QStringLiteral("Оклад"), claim.noteSalary())
             << checkRow(blocks, QStringLiteral("Период отпуска"), claim.noteVacation())
             << checkRow(blocks, QStringLiteral("Адрес места работы"), claim.noteJobAddress())
             << checkRow(blocks, QStringLiteral("Дата начала работы и стаж"), claim.noteExperience());
    }
    if (type == ClaimType::childCare || type == ClaimType::birthAllowance) {
        if (claim.fioChild && !claim.fioChild->isEmpty())
            rows << row(blocks, QStringLiteral("ФИО ребёнка:"), *claim.fioChild);
        if (claim.dateBirth)
            rows << row(blocks, QStringLiteral("День рождения ребёнка:"),
                        russianDate(*claim.dateBirth, QStringLiteral("d MMMM yyyy г.")));
    }
    // The label is shared with the socialProtection row further down; the type tests keep both
    // from showing at once.
    if (type == ClaimType::ndfl2 && claim.year)
        rows << row(blocks, QStringLiteral("Период:"), QString::number(*claim.year));
    if ((type == ClaimType::workBook || type == ClaimType::personnelReference || type == ClaimType::ndfl2) && claim.amount)
        rows << row(blocks, QStringLiteral("Кол-во экземпляров:"), QString::number(*claim.amount));
    // The period is text and gets its unit here: "6" becomes "6 мес".
    if (type == ClaimType::socialProtection && claim.period)
        rows << row(blocks, QStringLiteral("Период:"), *claim.period + QStringLiteral(" мес"));
    // Depends on the data alone and not on the type, as the form of receipt below does.
    if (claim.receivingPoint) {
        rows << row(blocks, QStringLiteral("Пункт выдачи:"),
                    claim.receivingPoint->namePoint + QStringLiteral(", ") + claim.receivingPoint->regionName)
             << row(blocks, QStringLiteral("Время выдачи:"), claim.receivingPoint->deliverySchedule);
    }
    // The description appears in this section for personnelReference only; for the other types it
    // is not shown even when filled in.
    if (type == ClaimType::personnelReference && !claim.description.isEmpty())
        rows << row(blocks, QStringLiteral("Для чего нужна справка:"), claim.description);
    if (claim.formReceipt)
        rows << row(blocks, QStringLiteral("Форма выдачи:"), recieptFormLabel(*claim.formReceipt));
    // Nested so that the creation line stands 24 below the rows, while the answer follows at the
    // outer spacing of 16.
    QList<QWidget*> parts{column({header(blocks, claim, rows), createdLine(blocks, claim)}, 24)};
    // An answer that is present shows in any status, an empty one included; in that case the
    // divider still appears, with a heading for a completed or rejected claim.
    if (claim.answer)
        parts << answerBlock(blocks, claim, 4);
    return {column(parts, 16)};
}

} // namespace zanth::claims
