#include "zanth_note_dialog.h"

#include "zanth_common/ui/kit/ui_image_view.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_close_circle_button.h"
#include "zanth_common/ui/kit/zanth_overlay_host.h"
#include "zanth_common/ui/primitives/decoration.h"
#include "zanth_common/ui/primitives/growing_text_edit.h"
#include "zanth_common/ui/primitives/outlined_field.h"
#include "zanth_common/ui/primitives/text_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zanth {

namespace {

constexpr int kPadding = 32;
constexpr int kCloseInset = 20;

OutlinedFieldStyle fieldStyle(const ZanthTheme& theme) {
    const auto& colors = theme.colors();
    OutlinedFieldStyle style;
    style.border = qcolor(colors.outline);
    style.focusedBorder = qcolor(colors.outline);
    style.fill = qcolor(colors.background);
    style.text = qcolor(colors.bodyText);
    style.label = qcolor(colors.hintText);
    style.hint = qcolor(colors.fieldHint);
    style.helper = qcolor(colors.hintText);
    style.font = theme.text(TextRole::bodyLarge).font();
    style.smallFont = theme.text(TextRole::bodySmall).font();
    return style;
}

} // namespace

ZanthNoteDialog::ZanthNoteDialog(KitContext& kit, Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_settings(std::move(settings)) {
    setFocusPolicy(Qt::StrongFocus);
    const ZanthTheme& theme = kit.theme();
    const auto& colors = theme.colors();
    // The cross in the top corner is made first, so that it is first on Tab too.
    ZanthCloseCircleButton::Settings close;
    close.outline = qcolor(colors.mutedGrey);
    close.semanticLabel = QStringLiteral("@idCloseBtn");
    close.onTap = [this] { modalPop(m_kit, this); };
    m_close = new ZanthCloseCircleButton(kit, close, this);
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);

    UIImageView::Settings image;
    image.source = levelPicture(m_settings.level);
    image.width = 100;
    image.height = 100;
    image.cornerRadius = CornerRadii::all(60);
    auto* picture = new UIImageView(kit, image);
    picture->setFixedSize(100, 100);
    column->addWidget(picture, 0, Qt::AlignHCenter);

    if (!m_settings.title.isEmpty()) {
        column->addSpacing(20);
        m_title = new TextView(m_settings.title, theme.text(TextRole::headlineSmall));
        m_title->setAlignment(Qt::AlignHCenter);
        column->addWidget(m_title);
        column->addSpacing(16);
    } else {
        column->addSpacing(24);
    }
    auto* description =
        new TextView(m_settings.description,
                     theme.text(TextRole::bodyLarge).withSize(16).withColour(qcolor(colors.secondaryText)));
    description->setAlignment(Qt::AlignHCenter);
    column->addWidget(description);
    column->addSpacing(24);

    auto* editor = new GrowingTextEdit;
    editor->setLineLimits(2, 2);
    m_editor = editor;
    m_field = new OutlinedField(editor);
    m_field->setStyle(fieldStyle(theme));
    m_field->setHint(QStringLiteral("Примечание"));
    m_field->setReducedMotion([&kit] { return kit.optimizedGraphics(); });
    column->addWidget(m_field);
    column->addSpacing(36);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    ZanthActionButton::Settings cancel;
    cancel.text = m_settings.cancelText;
    cancel.type = ZanthActionButtonType::outlined;
    cancel.borderSide = Border{qcolor(colors.hintText), 1};
    cancel.fillColour = qcolor(colors.background);
    cancel.minWidth = 0;
    cancel.contentPadding = 12;
    cancel.semanticLabel = QStringLiteral("@idCancelBtn");
    cancel.onTap = [this] { modalPop(m_kit, this); };
    ZanthActionButton::Settings confirm;
    confirm.text = m_settings.confirmText;
    confirm.minWidth = 0;
    confirm.contentPadding = 12;
    confirm.semanticLabel = QStringLiteral("@idConfirmBtn");
    confirm.onTap = [this] {
        if (m_settings.onConfirm)
            m_settings.onConfirm(note());
    };
    row->addWidget(new ZanthActionButton(kit, cancel), 1);
    row->addWidget(new ZanthActionButton(kit, confirm), 1);
    column->addLayout(row);

    m_close->raise();
    connect(&m_kit, &KitContext::themeChanged, this, qOverload<>(&QWidget::update));
}

QString ZanthNoteDialog::levelPicture(AlertLevel level) {
    switch (level) {
    case AlertLevel::error:
        return QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_error.png");
    case AlertLevel::success:
        return QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_success.png");
    case AlertLevel::info:
    case AlertLevel::attention:
        break;
    }
    return QStringLiteral("packages/zanth_common/assets/images/dialogs/dialog_confirmation.png");
}

QString ZanthNoteDialog::note() const {
    return m_editor->toPlainText();
}

QSize ZanthNoteDialog::sizeHint() const {
    return QSize(kMaxWidth, heightForWidth(kMaxWidth));
}

int ZanthNoteDialog::heightForWidth(int width) const {
    QLayout* layout = m_body->layout();
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                       : layout->totalSizeHint().height();
}

void ZanthNoteDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Decoration card;
    card.fill = qcolor(m_kit.theme().colors().background);
    card.radii = CornerRadii::all(16);
    decoration::paint(painter, rect(), card);
}

void ZanthNoteDialog::resizeEvent(QResizeEvent*) {
    m_body->setGeometry(rect());
    m_close->move(width() - kCloseInset - m_close->width(), kCloseInset);
}

} // namespace zanth
