/*
 * Shows the rules of the board under a picture and a title, in a text that starts cut short and
 * can be expanded. Whether it is expanded is kept in the board's state, not in the page: reading
 * more sets the flag there, and the binding on that flag replaces the text widget with one built
 * for the new value. The constructor clears the flag before it binds, so an earlier visit does not
 * decide how this one starts.
 */
#include "billboards_info_page.h"

#include "zanth_billboards/stores/billboards_state.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_close_circle_button.h"
#include "zanth_common/ui/kit/zanth_text_read_more.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::billboards {

// The pieces are joined into one literal at compile time, so a sentence split over two of them
// needs the space at the end of the first. A single line break ends a heading or an item, and a
// double one sets the numbered sections apart.
QString BillboardsInfoPage::rulesText() {
    return QStringLiteral(
        "1. О сервисе доска объявлений\n"
        "Доска объявлений — сервис, на котором сотрудники Компании предлагают друг другу отдать, принять, "
        "обменять, сдать или взять в аренду, продать и купить вещи по предложенным категориям.\n"
        "Компания не участвует в сделках между сотрудниками: сотрудники договариваются и совершают сделки "
        "на свой страх и риск.\n\n"
        "2. Размещение персональных данных\n"
        "В объявлениях нельзя размещать персональные данные — ни свои, ни других людей: всё опубликованное "
        "становится видно всем пользователям сервиса.\n\n"
        "3. Обязанности пользователей\n"
        "Размещая информацию, сотрудник обязуется:\n"
        "· соблюдать законодательство, условия и правила доски объявлений;\n"
        "· связываться с другими пользователями только по поводу сделки;\n"
        "· не рассылать спам;\n"
        "· не использовать нецензурные и оскорбительные выражения;\n"
        "· использовать сервис и его информацию только по назначению.\n\n"
        "4. Правила размещения объявлений\n"
        "· Администратор или модератор может в любой момент отклонить или удалить любое объявление без "
        "объяснения причин.\n"
        "· Автор отвечает за законность объявления и за права на то, что он предлагает.\n"
        "· Вводящая в заблуждение информация — грубое нарушение правил.\n"
        "· Объявление должно соответствовать своей категории и предлагать одну вещь.\n"
        "· Предложение должно быть конкретным, настоящим и актуальным; общая реклама запрещена.\n"
        "· Повторные объявления запрещены: для одной вещи — одно активное объявление.");
}

BillboardsInfoPage::BillboardsInfoPage(BillboardsPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("BillboardsInfoPage"));
    KitContext& kit = *m_context.kit;
    BillboardsState& board = *m_context.board;
    // The flag lives on the board and can still be true from an earlier visit. Clearing it has to
    // precede the binding below, or the first text could be built expanded.
    if (board.isInfoReadMoreExpanded())
        board.setInfoReadMoreExpanded(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 16, 16, 0);
    layout->setSpacing(0);
    ZanthCloseCircleButton::Settings close;
    close.semanticLabel = QStringLiteral("Закрыть");
    close.onTap = [this] {
        if (m_context.close)
            m_context.close(this, QVariant());
    };
    auto* closeButton = new ZanthCloseCircleButton(kit, close, this);
    closeButton->setObjectName(QStringLiteral("BillboardsInfoClose"));
    if (InkSurface* surface = closeButton->surface())
        surface->setAccessibleName(QStringLiteral("Закрыть"));
    layout->addWidget(closeButton, 0, Qt::AlignRight);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 8, 8, 24);
    column->setSpacing(24);
    UIImageView::Settings picture;
    picture.source = QStringLiteral("packages/zanth_common/assets/images/information/ib-info.png");
    picture.fit = BoxFit::contain;
    picture.height = 160;
    column->addWidget(new UIImageView(kit, picture, body));
    // The no-break space ties the short word "и" to the one after it, so a wrapped title does not
    // leave it hanging at the end of a line.
    auto* title = themedText(kit, QStringLiteral("Правила пользования и\u00A0размещения объявлений"), [](const ZanthTheme& t) {
        return t.text(TextRole::headlineSmall).withColour(qcolor(t.colors().primaryText));
    }, body);
    title->setObjectName(QStringLiteral("BillboardsInfoTitle"));
    title->setAlignment(Qt::AlignHCenter);
    title->setSoftWrap(true);
    column->addWidget(title);
    // The host contains nothing but the text, so a replaced text widget comes back in the same
    // place, between the title and the stretch.
    m_textHost = new QWidget(body);
    auto* hostLayout = new QVBoxLayout(m_textHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_textHost);
    column->addStretch();
    QScrollArea* scroll = zanth::layout::transparentScrollArea(body, this);
    scroll->setAccessibleName(QStringLiteral("Правила"));
    layout->addWidget(scroll, 1);
    // rebuildText() has no other caller, so the first text comes through this binding as well as
    // the later ones; m_textHost must be ready before it.
    bind(this, board.bindableIsInfoReadMoreExpanded(), [this](bool) { rebuildText(); });
}

void BillboardsInfoPage::rebuildText() {
    KitContext& kit = *m_context.kit;
    BillboardsState* board = m_context.board;
    // On the first run m_text is null and the delete does nothing. Later it removes the old text,
    // and a deleted widget leaves its layout by itself, so the host does not collect copies.
    delete m_text;
    ZanthTextReadMore::Settings settings;
    settings.text = rulesText();
    settings.expanded = board->isInfoReadMoreExpanded();
    // The cut follows the height of the window at the time of the rebuild, with a floor of 160. A
    // window 900 high gives 900 - 160 - 120 - 72 = 548; one 500 high would give 148 and gets 160.
    // The floor applies up to a window height of 512. Resizing the window does not run this again
    // by itself.
    settings.collapsedHeight = std::max(160, window()->height() - 160 - 120 - 72);
    // The style is worked out once per rebuild from the current theme, whereas the title is given
    // a function of the theme.
    settings.textStyle = kit.theme().text(TextRole::bodyLarge).withColour(qcolor(kit.theme().colors().typographyGrey));
    settings.onReadMore = [board] { board->setInfoReadMoreExpanded(true); };
    auto* text = new ZanthTextReadMore(kit, settings, m_textHost);
    text->setObjectName(QStringLiteral("BillboardsRules"));
    m_text = text;
    m_textHost->layout()->addWidget(m_text);
}

} // namespace zanth::billboards
