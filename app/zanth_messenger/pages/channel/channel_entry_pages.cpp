/*
 * Builds the two entry pages of channel creation: a landing page with a picture and a card holding
 * two buttons, and an instruction page with a short text and numbered steps. Both put an app bar
 * above a scroll area that takes the remaining height, using the same local helpers. Navigation is
 * left to callbacks handed in by the caller, and an empty callback makes its button do nothing.
 * The landing page recomputes its picture size on each resize, while the instruction page is fixed
 * once built.
 */
#include "channel_pages.h"

#include "zanth_common/ui/kit/flat_text_button.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_card.h"
#include "zanth_common/ui/kit/zanth_how_to_steps.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/ru_plural.h"

#include <QResizeEvent>

#include <algorithm>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth::messenger {

namespace {

// Wraps a page body so that it scrolls only vertically. setWidget passes ownership of the content
// to the scroll area, so callers must not delete it themselves.
QScrollArea* pageScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The content is stretched to the viewport. Without this it would stay at its own size, and
    // the stretches in the page bodies would have no spare height to share.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

ZanthAppBar* pageBar(KitContext& kit, const QString& title, std::function<void()> close) {
    ZanthAppBar::Settings bar;
    bar.title = title;
    // The lambda owns the callback, so it still works after this function returns. The test is
    // needed because calling an empty std::function throws.
    bar.onBack = [close = std::move(close)] {
        if (close)
            close();
    };
    auto* appBar = new ZanthAppBar(kit, bar);
    appBar->setAccessibleName(title);
    return appBar;
}

// The idea picture; the page sizes it.
class IdeaPicture : public QWidget {
public:
    explicit IdeaPicture(KitContext& kit) {
        setObjectName(QStringLiteral("ChannelCreatePage__picture"));
        // With no margins the image fills the widget, so the fixed size set from outside is the
        // size of the picture area.
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        UIImageView::Settings picture;
        picture.source = QStringLiteral("packages/zanth_common/assets/images/messenger/idea_colored.png");
        picture.fit = BoxFit::contain;
        layout->addWidget(new UIImageView(kit, picture));
    }
};

} // namespace

// Puts the number first, then a space and the noun form picked by ruPluralForm for that count. The
// check page shows this text under the channel name.
QString channelMembersCountText(int count) {
    return QString::number(count) + QLatin1Char(' ') +
           plural::ruPluralForm(count, QStringLiteral("участник"), QStringLiteral("участника"),
                                QStringLiteral("участников"), QStringLiteral("участники"));
}

ChannelCreatePage::ChannelCreatePage(ChannelPagesContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("ChannelCreatePage"));
    // The parameter has already been moved from, so the kit is read from the member. It is
    // dereferenced without a test: the context must carry a kit.
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(pageBar(kit, QStringLiteral("Создать канал"), m_context.close));

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 24, 16, 24);
    layout->setSpacing(24);
    // This stretch and the one after the card share the spare height and centre the content
    // vertically. In a short window they shrink to nothing and the body scrolls.
    layout->addStretch();
    m_picture = new IdeaPicture(kit);
    // Only a starting size; resizeEvent replaces it as soon as the page gets its real dimensions.
    m_picture->setFixedSize(240, 240);
    layout->addWidget(m_picture, 0, Qt::AlignHCenter);

    ZanthActionButton::Settings create;
    create.text = QStringLiteral("Создать канал");
    create.height = 48;
    // The label is copied from the text, so the text must be set first: dereferencing an unset
    // optional is undefined.
    create.semanticLabel = *create.text;
    create.onTap = [this] {
        if (m_context.openForm)
            m_context.openForm();
    };
    auto* createButton = new ZanthActionButton(kit, create);
    createButton->setObjectName(QStringLiteral("@idCreateChannelBtn"));
    FlatTextButton::Settings howTo;
    howTo.text = QStringLiteral("Как создать канал?");
    howTo.style = theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().hintText));
    howTo.padding = QMargins(8, 12, 8, 4);
    howTo.onTap = [this] {
        if (m_context.openInstruction)
            m_context.openInstruction();
    };
    auto* howToButton = new FlatTextButton(howTo);
    howToButton->setObjectName(QStringLiteral("ChannelCreatePage__howTo"));
    howToButton->setAccessibleName(howTo.text);

    ZanthCard::Settings card;
    card.title = QStringLiteral("Что такое канал?");
    card.description = QStringLiteral("Каналы — инструмент, который позволяет транслировать сообщения на всех сотрудников");
    card.footer = {createButton, howToButton};
    layout->addWidget(new ZanthCard(kit, card));
    layout->addStretch();
    // The stretch factor gives the scroll area all the height left under the app bar.
    column->addWidget(pageScroll(body), 1);
}

// The picture depends on the size of the whole page, not of the scroll body, so a layout rule
// inside the body could not express it.
void ChannelCreatePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Half the page's width, but never so tall that the card below leaves a desktop window.
    const int side = std::max(96, std::min(width() / 2, height() / 3));
    m_picture->setFixedSize(side, side);
}

// Unlike the landing page, this one keeps no context: the close callback moves into the app bar's
// back handler, and the kit is used only while building.
ChannelCreatingInstructionPage::ChannelCreatingInstructionPage(KitContext& kit, std::function<void()> close,
                                                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ChannelCreatingInstructionPage"));
    const ZanthTheme& theme = kit.theme();
    // A pop-up over the entry page: nothing of that page shows through.
    setAutoFillBackground(true);
    // The current palette is copied and a single role changed, which leaves the other colours as
    // they were.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, qcolor(theme.colors().background));
    setPalette(palette);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(pageBar(kit, QStringLiteral("Как создать канал?"), std::move(close)));

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 24, 16, 24);
    layout->setSpacing(16);
    auto* about = new TextView(
        QStringLiteral("Каналы — инструмент, который позволяет транслировать сообщения на всех сотрудников.\n\n"
                       "Мы используем каналы, только для важной информации, которая будет полезна большему "
                       "количеству сотрудников или подразделения.\n\n"
                       "Наименование канала должно быть уникальным, создание каналов с одинаковыми "
                       "наименованиями невозможно."),
        theme.text(TextRole::bodyLarge).withColour(qcolor(theme.colors().secondaryText)));
    about->setObjectName(QStringLiteral("ChannelCreatingInstructionPage__about"));
    layout->addWidget(about);
    auto* line = new QWidget;
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground, true);
    // HexArgb writes the alpha channel too; the default name format would drop it and turn a
    // translucent divider opaque.
    line->setStyleSheet(QStringLiteral("background: %1;").arg(qcolor(theme.colors().divider).name(QColor::HexArgb)));
    layout->addWidget(line);
    layout->addWidget(new ZanthHowToSteps(
        kit, QStringLiteral("Инструкция по созданию канала"),
        {{QStringLiteral("Сформулируйте запрос"), QStringLiteral("Подготовьте обоснование создания канала")},
         {QStringLiteral("Отправьте запрос"),
          QStringLiteral("Напишите сотруднику, который отвечает за каналы, — Ольге Смирновой из отдела внутренних "
                         "коммуникаций — и приложите к письму обоснование и документы")},
         {QStringLiteral("Готово"), QStringLiteral("Мы создадим канал и предоставим вам доступ к модерации")}}));
    layout->addStretch();
    column->addWidget(pageScroll(body), 1);
}

} // namespace zanth::messenger
