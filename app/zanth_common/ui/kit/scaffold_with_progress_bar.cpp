#include "scaffold_with_progress_bar.h"

#include "markdown_style_sheet.h"
#include "ui_image_view.h"
#include "zanth_app_bar.h"
#include "zanth_circular_progress_indicator.h"
#include "zanth_common/models/app_exceptions.h"
#include "zanth_common/services/event_bus.h"
#include "zanth_common/ui/kit/horizontal_text_progress_bar.h"
#include "zanth_common/ui/layout_helpers.h"
#include "zanth_empty_result.h"
#include "zanth_markdown_content.h"
#include "zanth_common/ui/theme/kit_styles.h"

#include <QFile>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace zanth {

namespace {

// The reading page's own sheet: larger paragraphs, medium headings, plain block quotes and more air.
MarkdownStyleSheet readingStyleSheet(const ZanthTheme& theme) {
    MarkdownStyleSheet s = MarkdownStyleSheet::forTheme(theme);
    const TextStyle body = theme.text(TextRole::bodyLarge);
    const TextStyle headline =
        theme.text(TextRole::headlineSmall).withSize(16).withWeight(500).withLineHeight(1.5);
    s.link = body.withColour(qcolor(theme.colors().accentText));
    s.paragraph = theme.isDark() ? body.withColour(Qt::white) : body;
    s.headings[0] = s.headings[2] = theme.isDark() ? headline : headline.withColour(QColor::fromRgba(kReadingStyle.lightHeadline));
    s.headings[1] = body.withSize(16).withWeight(500).withLineHeight(1.25).withColour(
        QColor::fromRgba(theme.pick(kReadingStyle.body)));
    s.blockquote = theme.isDark() ? s.paragraph : body.withColour(Qt::black);
    s.blockquoteAlignment = Qt::AlignLeft;
    s.blockSpacing = 16;
    return s;
}

std::optional<QString> readResource(const QString& path, QString& error) {
    QFile file(QStringLiteral(":/") + path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Unable to load asset: ") + path;
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

ScaffoldWithProgressBar::ScaffoldWithProgressBar(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    ZanthAppBar::Settings bar;
    bar.title = m_settings.title;
    bar.titleMaxLines = 1;
    bar.toolbarHeight = 56;
    bar.elevation = 8;
    m_appBar = new ZanthAppBar(kit, std::move(bar), this);
    m_body = new QWidget(this);
    showBody();
    m_appBar->raise();
    // After the first frame, as the page has appeared.
    QTimer::singleShot(0, this, [this] { load(); });
}

ScaffoldWithProgressBar::~ScaffoldWithProgressBar() = default;

QString ScaffoldWithProgressBar::bodyState() const {
    if (m_loading)
        return QStringLiteral("loading");
    return m_text ? QStringLiteral("document") : QStringLiteral("empty");
}

double ScaffoldWithProgressBar::bottomPadding() const {
    return m_settings.bottomPadding ? m_settings.bottomPadding(width())
                                    : layout::defaultBottomPadding(width(), false);
}

void ScaffoldWithProgressBar::load() {
    m_loading = true;
    showBody();
    QString error;
    const DocumentReader& read = m_settings.read ? m_settings.read : DocumentReader(readResource);
    std::optional<QString> text;
    try {
        text = read(m_settings.document, error);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (text) {
        m_text = std::move(text);
    } else {
        if (m_settings.reportCrash)
            m_settings.reportCrash(error);
        if (m_settings.bus) {
            AppException failure;
            failure.error = error;
            failure.show = false;
            m_settings.bus->post(failure);
        }
    }
    m_loading = false;
    showBody();
}

void ScaffoldWithProgressBar::showBody() {
    if (m_shown)
        m_shown->deleteLater();
    m_scroll = nullptr;
    m_markdown = nullptr;
    auto* bodyLayout =
        m_body->layout() ? static_cast<QVBoxLayout*>(m_body->layout()) : new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    if (m_loading) {
        auto* holder = new QWidget;
        auto* centre = new QVBoxLayout(holder);
        centre->addWidget(new ZanthCircularProgressIndicator(m_kit, {}), 0, Qt::AlignCenter);
        m_shown = holder;
    } else if (!m_text) {
        ZanthEmptyResult::Settings empty;
        empty.title = QStringLiteral("По вашему запросу ничего не найдено");
        m_shown = new ZanthEmptyResult(m_kit, std::move(empty));
    } else {
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, int(std::round(bottomPadding() + 64 + 12)));
        column->setSpacing(0);
        UIImageView::Settings header;
        header.source = m_settings.picture;
        header.height = kHeaderHeight;
        header.fit = BoxFit::cover;
        header.cornerRadius = CornerRadii{0, 0, 16, 16};
        auto* picture = new UIImageView(m_kit, std::move(header));
        picture->setFixedHeight(kHeaderHeight);
        column->addWidget(picture);
        column->addSpacing(24);
        ZanthMarkdownContent::Settings document;
        document.text = *m_text;
        document.padding = QMargins(24, 16, 24, 16);
        document.imageFit = BoxFit::fitHeight;
        document.styleSheet = readingStyleSheet(m_kit.theme());
        m_markdown = new ZanthMarkdownContent(m_kit, std::move(document));
        column->addWidget(m_markdown);
        column->addStretch(1);
        m_scroll->setWidget(page);
        page->setAutoFillBackground(false);
        connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrolled(); });
        watchTaps(page);
        m_shown = m_scroll;
    }
    bodyLayout->addWidget(m_shown);
}

void ScaffoldWithProgressBar::watchTaps(QWidget* root) {
    root->installEventFilter(this);
    for (QWidget* child : root->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool ScaffoldWithProgressBar::eventFilter(QObject* watched, QEvent* event) {
    // An event that travels up to the parents passes here once per widget: count it once.
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressed) {
            m_pressed = true;
            m_pressAt = mouse->globalPosition().toPoint();
        }
    } else if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_pressed = false;
        if ((mouse->globalPosition().toPoint() - m_pressAt).manhattanLength() < 8)
            toggleProgressBar();
    } else if (event->type() == QEvent::ChildAdded) {
        auto* added = static_cast<QChildEvent*>(event)->child();
        if (added->isWidgetType())
            added->installEventFilter(this);
    }
    return QWidget::eventFilter(watched, event);
}

void ScaffoldWithProgressBar::toggleProgressBar() {
    m_barShown = !m_barShown;
    placeBar();
}

void ScaffoldWithProgressBar::scrolled() {
    if (!m_scroll)
        return;
    const QScrollBar* bar = m_scroll->verticalScrollBar();
    if (!m_pagesCount) {
        const int visible = std::max(1, m_scroll->viewport()->height());
        m_pagesCount = int(std::lround(double(bar->maximum()) / visible));
    }
    const layout::ScrollPaginationData data = layout::calculateScrollPaginationData(bar, *m_pagesCount);
    m_currentPage = data.currentPage;
    m_percent = data.percent;
    if (m_text && !m_loading && !m_barShown)
        m_barShown = true;
    placeBar();
}

void ScaffoldWithProgressBar::jumpToPercent(int percent) {
    if (!m_scroll)
        return;
    QScrollBar* bar = m_scroll->verticalScrollBar();
    bar->setValue(int(std::lround(layout::calculateScrollOffsetByPercent(bar, percent))));
    m_percent = percent;
    placeBar();
}

void ScaffoldWithProgressBar::placeBar() {
    if (!m_pagesCount || !m_currentPage || !m_percent)
        return;
    if (!m_bar) {
        HorizontalTextProgressBar::Settings s;
        s.onChanged = [this](int percent) { jumpToPercent(percent); };
        m_bar = new HorizontalTextProgressBar(m_kit, std::move(s), this);
        m_bar->show();
    }
    m_bar->setValues(*m_pagesCount, *m_currentPage, *m_percent);
    const int h = m_bar->sizeHint().height();
    // The 300 µs move of the design is immediate.
    const double bottom = m_barShown ? bottomPadding() : kHiddenBarBottom;
    m_bar->setGeometry(24, int(std::round(height() - bottom - h)), std::max(0, width() - 48), h);
    m_bar->raise();
}

void ScaffoldWithProgressBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int barHeight = static_cast<ZanthAppBar*>(m_appBar)->preferredHeight();
    m_appBar->setGeometry(0, 0, width(), barHeight);
    m_body->setGeometry(0, barHeight, width(), std::max(0, height() - barHeight));
    placeBar();
}

} // namespace zanth
