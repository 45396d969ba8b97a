#include "zanth_snack_bar.h"

#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_icon_button.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <cmath>

namespace zanth {

namespace {
constexpr double kDefaultPadding = 20;
constexpr int kMinHeight = 48;
constexpr int kRowPadding = 12;
constexpr int kIconSize = 24;
constexpr int kCloseGap = 4;
} // namespace

ZanthSnackBar::ZanthSnackBar(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    const ZanthTheme& theme = kit.theme();
    const QColor white = qcolor(theme.colors().white);
    auto* outer = new QVBoxLayout(this);
    const QMargins inset = kInnerInsets;
    outer->setContentsMargins(inset.left(), inset.top(), inset.right(), inset.bottom() + bottomDistance());

    m_bar = new InkSurface;
    m_bar->setObjectName(QStringLiteral("ZanthSnackBarSurface"));
    Decoration look;
    look.fill = m_settings.backgroundColour.value_or(qcolor(theme.colors().snackBackground));
    look.radii = m_settings.borderRadius.value_or(CornerRadii::all(20));
    m_bar->setDecoration(look);
    if (m_settings.onTap)
        m_bar->setOnTap(m_settings.onTap);
    m_bar->setMinimumHeight(kMinHeight);
    m_bar->installEventFilter(this);
    outer->addWidget(m_bar);

    const int padding = static_cast<int>(std::lround(m_settings.padding.value_or(kDefaultPadding)));
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(padding, kRowPadding, padding, kRowPadding);
    row->setSpacing(0);
    QWidget* leading = m_settings.leading;
    if (!leading && m_settings.iconData)
        leading = new GlyphIcon(ZanthTheme::iconFamily(), *m_settings.iconData, kIconSize, white);
    if (leading) {
        row->addWidget(leading, 0, Qt::AlignVCenter);
        row->addSpacing(padding);
    }
    m_text = new TextView(m_settings.text, m_settings.textStyle.value_or(theme.text(TextRole::bodyLarge)));
    m_text->setMaxLines(kMaxLines);
    m_text->setEllipsis(true);
    m_text->setObjectName(QStringLiteral("@idGreyModalTitle"));
    m_text->setAccessibleName(QStringLiteral("@idGreyModalTitle"));
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    if (m_settings.showCloseButton) {
        row->addSpacing(kCloseGap);
        ZanthIconButton::Settings close;
        close.icon = kCloseGlyph;
        close.iconColour = white;
        close.onTap = [this] { dismiss(); };
        m_close = new ZanthIconButton(kit, close);
        m_close->setObjectName(QStringLiteral("ZanthSnackBarClose"));
        row->addWidget(m_close, 0, Qt::AlignVCenter);
    }
}

void ZanthSnackBar::dismiss() {
    if (m_settings.onClose) {
        // The service removes (and deletes) the bar: copy the action first.
        const auto onClose = m_settings.onClose;
        onClose();
        return;
    }
    hide();
}

bool ZanthSnackBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_bar)
        return QWidget::eventFilter(watched, event);
    auto* layout = this->layout();
    auto follow = [this, layout](int dragged) {
        m_dragged = dragged;
        const QMargins inset = kInnerInsets;
        layout->setContentsMargins(inset.left(), inset.top() + dragged, inset.right(),
                                   std::max(0, inset.bottom() + bottomDistance() - dragged));
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton)
            m_pressY = int(mouse->globalPosition().y());
        break;
    }
    case QEvent::MouseMove:
        if (m_pressY >= 0)
            follow(std::max(0, int(static_cast<QMouseEvent*>(event)->globalPosition().y()) - m_pressY));
        break;
    case QEvent::MouseButtonRelease: {
        if (m_pressY < 0)
            break;
        const int dragged =
            std::max(0, int(static_cast<QMouseEvent*>(event)->globalPosition().y()) - m_pressY);
        m_pressY = -1;
        follow(0);
        if (dragged > kSwipeDismiss) {
            // A swipe, not a tap: the bar goes and the tap action does not run.
            dismiss();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

std::chrono::milliseconds ZanthSnackBar::duration() const {
    return m_settings.duration.value_or(std::chrono::seconds(3));
}

} // namespace zanth
