#include "log_detail_page.h"

#include "log_entry_texts.h"
#include "zanth_common/ui/kit/app_bar_back.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_app_bar.h"
#include "zanth_common/ui/kit/zanth_list_tile.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QBoxLayout>
#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>

namespace zanth {

namespace {

constexpr char32_t kArrowGlyph = 59730;
constexpr char32_t kCopyGlyph = 59492;
const QString kDetailTitle = QStringLiteral("Детальная информация");

// The wide layout's own bar: rounded lower corners over the page's background.
class DetailTabletBar : public QWidget {
public:
    explicit DetailTabletBar(QColor colour) : m_colour(colour) { setMinimumHeight(56); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        constexpr qreal radius = 16;
        QPainterPath path;
        const QRectF r = rect();
        path.moveTo(r.topLeft());
        path.lineTo(r.topRight());
        path.lineTo(r.right(), r.bottom() - radius);
        path.quadTo(r.bottomRight(), QPointF(r.right() - radius, r.bottom()));
        path.lineTo(r.left() + radius, r.bottom());
        path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - radius));
        path.closeSubpath();
        p.fillPath(path, m_colour);
    }

private:
    QColor m_colour;
};

} // namespace

LogDetailPage::LogDetailPage(LogsPagesContext context, RequestResponseLog entry, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_entry(std::move(entry)) {
    setObjectName(QStringLiteral("LogDetailPage"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    build();
}

void LogDetailPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The address row differs between the layouts: rebuilt when the window crosses 640.
    if ((width() < kPhoneWidth) != m_builtPhone)
        build();
}

QList<ZanthListTile*> LogDetailPage::rows() const {
    return m_body ? m_body->findChildren<ZanthListTile*>() : QList<ZanthListTile*>();
}

ZanthListTile* LogDetailPage::row(const QString& title, int occurrence) const {
    for (ZanthListTile* tile : rows()) {
        if (tile->objectName() == title && occurrence-- == 0)
            return tile;
    }
    return nullptr;
}

void LogDetailPage::copyReport() {
    m_context.kit->copyToClipboard(logs::copiedReport(m_entry));
    m_context.snack(kCopiedText);
}

void LogDetailPage::build() {
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    const bool phone = width() < kPhoneWidth;
    m_builtPhone = phone;
    delete m_body;
    m_body = new QWidget;
    layout()->addWidget(m_body);
    auto* pageLayout = new QVBoxLayout(m_body);
    pageLayout->setContentsMargins(0, phone ? 0 : 44, 0, 0);

    const auto close = [this] {
        if (m_context.close)
            m_context.close();
    };
    if (phone) {
        ZanthAppBar::Settings bar;
        bar.title = kDetailTitle;
        bar.onBack = close;
        m_appBar = new ZanthAppBar(kit, std::move(bar));
        m_appBar->setObjectName(QStringLiteral("LogDetailPage_minPhoneAppBar"));
        pageLayout->addWidget(m_appBar);
    } else {
        auto* barRow = new QHBoxLayout;
        auto* bar = new DetailTabletBar(qcolor(theme.colors().background));
        bar->setObjectName(QStringLiteral("LogDetailPage_tabletAppBar"));
        bar->setMaximumWidth(kMaxWidth);
        auto* barLayout = new QHBoxLayout(bar);
        barLayout->setContentsMargins(0, 0, 0, 0);
        AppBarBack::Settings back;
        back.onTap = close;
        barLayout->addWidget(new AppBarBack(kit, back));
        auto* title = new TextView(kDetailTitle, theme.text(TextRole::headlineSmall).withSize(18));
        title->setAlignment(Qt::AlignCenter);
        // On the back arrow's line: the text draws from its own top.
        barLayout->addWidget(title, 1, Qt::AlignVCenter);
        barLayout->addSpacing(44);
        barRow->addStretch(1);
        barRow->addWidget(bar, 1000);
        barRow->addStretch(1);
        pageLayout->addLayout(barRow);
        m_appBar = bar;
    }

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget;
    auto* centred = new QHBoxLayout(holder);
    centred->setContentsMargins(0, 0, 0, 0);
    auto* list = new QWidget;
    list->setMaximumWidth(kMaxWidth);
    auto* rowsLayout = new QVBoxLayout(list);
    rowsLayout->setContentsMargins(0, 8, 0, 24);
    rowsLayout->setSpacing(0);
    centred->addStretch(1);
    centred->addWidget(list, 1000);
    centred->addStretch(1);
    scroll->setWidget(holder);
    holder->setAutoFillBackground(false);
    pageLayout->addWidget(scroll, 1);

    const auto valueRow = [&](const QString& label, const QString& value, std::function<void()> onTap = {},
                              std::optional<TextStyle> valueStyle = std::nullopt) {
        ZanthListTile::Settings settings;
        settings.title = label;
        settings.value = value.left(logs::kShownTextLimit);
        settings.valueMaxLines = std::nullopt;
        settings.valueTextStyle = valueStyle;
        settings.onTap = std::move(onTap);
        auto* tile = new ZanthListTile(kit, settings);
        tile->setObjectName(label);
        rowsLayout->addWidget(tile);
    };
    const auto arrowRow = [&](const QString& label, std::function<void()> onTap) {
        ZanthListTile::Settings settings;
        settings.value = label;
        settings.trailing =
            new GlyphIcon(ZanthTheme::iconFamily(), kArrowGlyph, 20, qcolor(theme.colors().icon));
        settings.onTap = std::move(onTap);
        auto* tile = new ZanthListTile(kit, settings);
        tile->setObjectName(label);
        rowsLayout->addWidget(tile);
    };
    const auto openJson = [this](const QString& label, boost::json::value data) {
        return [this, label, data = std::move(data)] {
            if (m_context.openJson)
                m_context.openJson(PrettyJsonPageInit{label, data});
        };
    };

    const HttpRequest& request = m_entry.request;
    valueRow(QStringLiteral("Время"), m_entry.time.toLocalTime().toString(QStringLiteral("HH:mm:ss")));
    valueRow(QStringLiteral("Метод HTTP запроса"), QString::fromUtf8(request.method));
    if (!request.queryParameters.isEmpty())
        valueRow(QStringLiteral("Query параметры"), logs::prettyText(logs::queryParameters(request)));
    valueRow(QStringLiteral("URL запроса"), phone ? logs::decodedUrl(request.url) : request.url, [this] {
        m_context.kit->copyToClipboard(m_entry.request.url);
        m_context.snack(kCopiedText);
    });
    arrowRow(QStringLiteral("Headers"), openJson(QStringLiteral("Headers"), logs::requestHeaders(request)));
    if (logs::hasRequestBody(request))
        arrowRow(QStringLiteral("Body"), openJson(QStringLiteral("Body"), logs::requestBody(request)));
    auto* separator = new QFrame;
    separator->setFixedHeight(1);
    separator->setAutoFillBackground(true);
    QPalette palette = separator->palette();
    palette.setColor(QPalette::Window, qcolor(theme.colors().divider));
    separator->setPalette(palette);
    rowsLayout->addWidget(separator);
    if (m_entry.delay)
        valueRow(QStringLiteral("Время ответа"), QString::number(*m_entry.delay) + QStringLiteral(" ms"));
    if (m_entry.response) {
        valueRow(QStringLiteral("HTTP-код состояния"), QString::number(m_entry.response->statusCode));
        arrowRow(QStringLiteral("Headers"),
                 openJson(QStringLiteral("Headers"), logs::replyHeaders(*m_entry.response)));
        arrowRow(QStringLiteral("Body"),
                 openJson(QStringLiteral("Body"), logs::replyBody(*m_entry.response)));
    }
    if (m_entry.error) {
        if (phone)
            valueRow(
                QStringLiteral("Ошибка"), logs::errorRowText(*m_entry.error), {},
                theme.text(TextRole::bodyLarge).withSize(16).withColour(qcolor(theme.colors().errorText)));
        else
            valueRow(QStringLiteral("Ошибка"), logs::errorDetailText(*m_entry.error));
    }
    ZanthListTile::Settings copy;
    copy.value = QStringLiteral("Скопировать в буфер обмена");
    copy.valueMaxLines = 2;
    copy.leading = new GlyphIcon(ZanthTheme::iconFamily(), kCopyGlyph, 20, qcolor(theme.colors().icon));
    copy.onTap = [this] { copyReport(); };
    auto* copyTile = new ZanthListTile(kit, copy);
    copyTile->setObjectName(QStringLiteral("Скопировать в буфер обмена"));
    rowsLayout->addWidget(copyTile);
    rowsLayout->addStretch();
}

} // namespace zanth
