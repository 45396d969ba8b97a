/*
 * Shows the last screen of the setup: a badge, a line on how long the PIN lasts, and a start
 * button. The constructor builds it once inside an AuthFrame, choosing the PIN line by whether a
 * secure store is available. The button and the Enter key both end in nav::endLoginUser() on the
 * context's router. The frame's layoutChanged signal then decides whether the closing note is
 * visible.
 */
#include "finish_installation_page.h"

#include "auth_frame.h"
#include "zanth_common/router/redirects.h"
#include "zanth_common/services/settings/settings.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

namespace {

constexpr char32_t kFinishSuccessGlyph = 59400;
// The check mark of the icon font.
constexpr char32_t kFinishCheckGlyph = 0xE876;

// An empty circle of 20 by 20: what was not set up.
class FinishEmptyMark final : public QWidget {
public:
    // The fixed size matters because the widget paints itself and offers no size hint, so a layout
    // could otherwise shrink it to nothing.
    FinishEmptyMark(QColor colour, QWidget* parent) : QWidget(parent), m_colour(colour) {
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_colour, 2));
        // A pen is centred on its path, so a 2 px line reaches 1 px outside it. Shrinking the 20
        // by 20 rectangle by 1 on each side gives an 18 px circle whose stroke ends exactly at the
        // widget's edge instead of being clipped.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    QColor m_colour;
};

// Gives the widget one string as both object name, for lookup in code, and accessible name, for
// assistive tools.
void labelFinishPart(QWidget* widget, const QString& label) {
    widget->setObjectName(label);
    widget->setAccessibleName(label);
}

} // namespace

// The context's kit is dereferenced here and its router on the button or Enter, so both must be
// set and outlive the page. Its settings may be null.
FinishInstallationPage::FinishInstallationPage(AuthContext context, QWidget* parent)
    : QWidget(parent), m_context(std::move(context)) {
    setObjectName(QStringLiteral("FinishInstallationPage"));
    setFocusPolicy(Qt::StrongFocus);
    KitContext& kit = *m_context.kit;
    const ZanthTheme& theme = kit.theme();
    const QColor green = qcolor(theme.colors().brandGreen);

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(16, 0, 16, 16);
    auto* column = new QWidget(content);
    column->setMaximumWidth(420);
    // The column grows first, up to its 420 px maximum, and the two spacers share what is left. In
    // content 1000 px wide the margins leave 968, so each side gets 274.
    row->addStretch();
    row->addWidget(column, 1);
    row->addStretch();
    auto* layout = new QVBoxLayout(column);
    layout->setSpacing(16);
    // Pairs with the stretch after the PIN row: badge, title and PIN row sit in the middle of the
    // free height, while the button and the note stay at the bottom.
    layout->addStretch(1);

    auto* badge = new GlyphIcon(ZanthTheme::iconFamily(), kFinishSuccessGlyph, 58, green, column);
    badge->setFixedSize(100, 100);
    labelFinishPart(badge, QStringLiteral("@idStatusIcon"));
    layout->addWidget(badge, 0, Qt::AlignHCenter);
    auto* title =
        new TextView(QStringLiteral("Завершение настройки"), theme.text(TextRole::headlineSmall), column);
    title->setAlignment(Qt::AlignHCenter);
    labelFinishPart(title, QStringLiteral("@idHeaderText"));
    layout->addWidget(title);

    auto* pinRow = new QWidget(column);
    labelFinishPart(pinRow, QStringLiteral("@idInfoStatusPin"));
    auto* pinLayout = new QHBoxLayout(pinRow);
    pinLayout->setContentsMargins(0, 0, 0, 0);
    pinLayout->addStretch();
    // Without a secure store the PIN and the sign-in live in memory only: the next start signs in
    // again, so the row must not say the PIN was kept.
    const bool kept = !m_context.settings || m_context.settings->isSecureStoreAvailable();
    if (kept) {
        auto* check = new GlyphIcon(ZanthTheme::iconFamily(), kFinishCheckGlyph, 24, green, pinRow);
        // The object name and the accessible name differ here, so labelFinishPart(), which sets
        // one string for both, does not fit. The same goes for the empty mark in the other branch.
        check->setObjectName(QStringLiteral("FinishInstallationPage__checkIcon"));
        check->setAccessibleName(QStringLiteral("@idCheckIcon"));
        pinLayout->addWidget(check);
    } else {
        auto* uncheck = new FinishEmptyMark(qcolor(theme.colors().errorRed), pinRow);
        uncheck->setObjectName(QStringLiteral("FinishInstallationPage__uncheckIcon"));
        uncheck->setAccessibleName(QStringLiteral("@idUncheckIcon"));
        pinLayout->addWidget(uncheck);
    }
    // Uses the same flag as the mark beside it, so the icon and the sentence cannot disagree.
    pinLayout->addWidget(new TextView(kept ? QStringLiteral("Пин-код успешно установлен")
                                           : QStringLiteral("Пин-код действует до закрытия приложения"),
                                      theme.text(TextRole::bodyLarge), pinRow));
    pinLayout->addStretch();
    layout->addWidget(pinRow);
    layout->addStretch(1);

    ZanthActionButton::Settings start;
    start.text = QStringLiteral("Начать пользоваться");
    // The handler captures the router pointer itself, so it needs neither the page nor its context
    // when it runs.
    ZanthRouter* router = m_context.router;
    start.onTap = [router] { nav::endLoginUser(*router); };
    start.semanticLabel = QStringLiteral("@idBtnStartUsing");
    auto* button = new ZanthActionButton(kit, start, column);
    labelFinishPart(button, QStringLiteral("@idBtnStartUsing"));
    layout->addWidget(button);
    auto* note = new TextView(
        QStringLiteral("Данные для авторизации или разблокировки\nможно изменить в настройках профиля"),
        theme.text(TextRole::bodyMedium).withColour(qcolor(theme.colors().hintText)), column);
    note->setAlignment(Qt::AlignHCenter);
    labelFinishPart(note, QStringLiteral("@idSubText"));
    layout->addWidget(note);

    auto* frame = new AuthFrame(kit, QStringLiteral("FinishInstallationPage"), content, this);
    // The note is shown only in the narrow layout. As the context object of the connection it also
    // ends it: once the note is destroyed, the lambda is no longer called.
    connect(frame, &AuthFrame::layoutChanged, note, [note](bool wide) { note->setVisible(!wide); });
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
}

// Takes the focus on showing, so that Enter works without a click first.
void FinishInstallationPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

// Ignoring the event first leaves it to the parent widgets in every case, even when Enter is
// handled here.
void FinishInstallationPage::keyPressEvent(QKeyEvent* event) {
    event->ignore();
    // A held Enter sends repeats. Without this check, one held down since the previous screen
    // would finish this one before it could be read.
    if (event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        nav::endLoginUser(*m_context.router);
}

} // namespace zanth
