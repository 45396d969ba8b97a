#include "game_page.h"

#include "game_sprite_painter.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/theme/zanth_theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace zanth {

namespace {

const QString kPrompt = QStringLiteral("Нажмите, чтобы играть");
const QString kTitle = QStringLiteral("Нет соединения с интернетом");

void drawCentred(QPainter& painter, const QRectF& box, const QString& text, const TextStyle& style,
                 int flags = 0) {
    painter.setFont(style.font());
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | flags, text);
}

} // namespace

GamePage::GamePage(KitContext& kit, QString message, std::unique_ptr<GameState> state, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_message(std::move(message)), m_state(std::move(state)) {
    setObjectName(QStringLiteral("GamePage"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_state->initialize();
    m_background = m_state->isNightTime() ? lightPhase() : QColor(Qt::black);
    m_fade.setStartValue(m_background);
    m_fade.setEndValue(m_background);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_background = value.value<QColor>();
        update();
    });
    bind(this, m_state->bindableIsNightTime(), [this](bool night) { followNight(night); });
    bind(this, m_state->bindableIsStopGame(), [this](bool) { update(); });
    bind(this, m_state->bindableHighScore(), [this](int) { update(); });
    connect(m_state.get(), &GameState::stepped, this, qOverload<>(&QWidget::update));
}

GamePage::~GamePage() {
    m_state->dispose();
}

std::unique_ptr<GameState> GamePage::makeState(QSizeF area, GameState::Hooks hooks) {
    return std::make_unique<GameState>(area, std::make_unique<FrameGameTicker>(), std::move(hooks));
}

void GamePage::followNight(bool night) {
    const QColor target = night ? lightPhase() : QColor(Qt::black);
    if (m_fade.endValue().value<QColor>() == target && m_fade.state() == QAbstractAnimation::Running)
        return;
    m_fade.stop();
    if (target == m_background) {
        m_fade.setEndValue(target);
        return;
    }
    m_fade.setStartValue(m_background);
    m_fade.setEndValue(target);
    m_fade.setDuration(night ? kToWhiteMs : kToBlackMs);
    m_fade.start();
}

// The light phase is the theme's page: white in the light theme, the dark page in the dark one,
// as every other page; the dark phase stays black with white ink in both.
QColor GamePage::lightPhase() const {
    return qcolor(m_kit.theme().colors().background);
}

QColor GamePage::ink() const {
    return m_state->isNightTime() ? qcolor(m_kit.theme().colors().bodyText) : QColor(Qt::white);
}

QRectF GamePage::stopButtonRect() const {
    return QRectF(width() - 28 - 32, 32, 32, 32);
}

QStringList GamePage::shownTexts() const {
    QStringList texts{QStringLiteral("Счет: %1").arg(m_state->score()),
                      QStringLiteral("Рекорд: %1").arg(m_state->highScore())};
    if (m_state->isStopGame())
        texts << kPrompt.toUpper() << kTitle << m_message;
    return texts;
}

void GamePage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    const QSizeF size = this->size();
    const double distance = m_state->runDistance();
    const QColor inkColour = ink();
    for (const GameCloud& cloud : m_state->clouds())
        paintGameSprite(painter, cloud.render(), cloud.getRect(size, distance), inkColour);
    for (const GameGround& ground : m_state->grounds())
        paintGameSprite(painter, ground.render(), ground.getRect(size, distance), inkColour);
    for (const GameCactus& cactus : m_state->cacti())
        paintGameSprite(painter, cactus.render(), cactus.getRect(size, distance), inkColour);
    for (const GamePtera& ptera : m_state->pteras())
        paintGameSprite(painter, ptera.render(), ptera.getRect(size, distance), inkColour);
    paintGameSprite(painter, m_state->dino().render(), m_state->dino().getRect(size, distance), inkColour);

    const ZanthTheme& theme = m_kit.theme();
    painter.setPen(inkColour);
    const TextStyle body = theme.text(TextRole::bodyLarge);
    const TextStyle headline = theme.text(TextRole::headlineSmall);
    const QFontMetricsF lines(body.font());
    double y = 100;
    drawCentred(painter, QRectF(0, y, width(), lines.height() + 4),
                QStringLiteral("Счет: %1").arg(m_state->score()), body);
    y += lines.height() + 8;
    drawCentred(painter, QRectF(0, y, width(), lines.height() + 4),
                QStringLiteral("Рекорд: %1").arg(m_state->highScore()), body);
    y += lines.height();
    if (m_state->isStopGame()) {
        y += 48;
        const TextStyle prompt = headline.withLetterSpacing(1.4);
        const QFontMetricsF promptLines(prompt.font());
        drawCentred(painter, QRectF(0, y, width(), promptLines.height() + 4), kPrompt.toUpper(), prompt);
        y += promptLines.height() + 12;
        if (m_state->score() != 0)
            paintGameRestart(painter, QRectF((width() - 36) / 2.0, y, 36, 36), inkColour);

        const double textWidth = std::max(0, width() - 48);
        const QFontMetricsF titleLines(headline.font());
        const QRectF messageBox = lines.boundingRect(QRectF(0, 0, textWidth, 10000),
                                                     Qt::AlignHCenter | Qt::TextWordWrap, m_message);
        const double blockHeight = titleLines.height() + 12 + messageBox.height();
        const double top = height() - 144 - blockHeight;
        drawCentred(painter, QRectF(24, top, textWidth, titleLines.height() + 4), kTitle, headline);
        drawCentred(painter, QRectF(24, top + titleLines.height() + 12, textWidth, messageBox.height() + 4),
                    m_message, body);
    } else {
        paintGameStop(painter, stopButtonRect(), inkColour);
    }
}

void GamePage::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (!m_state->isStopGame() && stopButtonRect().contains(event->position()))
        m_state->stopGame();
    else
        m_state->actionGame();
    update();
    event->accept();
}

} // namespace zanth
