/*
 * Shows the photos chosen for one message and lets the user add, delete, caption and send them.
 * The store holds the list and is the single source for the view: tiles and the picker change the
 * list, the binding notices it, and rebuild makes the title, grid and buttons anew. Adding goes
 * through admissible, which drops duplicates and applies the limit before addImages appends.
 * Sending calls save, which passes the list and caption to the opener, and then closes the dialog.
 * Callbacks that may run after the dialog is gone check a QPointer first.
 */
#include "zanth_image_picker_dialog.h"

#include "zanth_common/stores/text_field/zanth_text_field_state_local.h"
#include "zanth_common/ui/components/zanth_text_field.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/zanth_action_button.h"
#include "zanth_common/ui/kit/zanth_alert_dialog.h"
#include "zanth_common/ui/kit/zanth_close_circle_button.h"
#include "zanth_common/ui/kit/zanth_modals.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/ui/primitives/text_view.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/theme/zanth_theme.h"
#include "zanth_common/utils/async/spawn.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zanth {

namespace {

constexpr int kPickerRadius = 16;
constexpr int kTileRadius = 20;
constexpr int kGridMaxWidth = 464;
constexpr int kCaptionMaxWidth = 440;
constexpr int kActionsMaxWidth = 310;
// Four tiles and the three 16 pixel gaps between them fill the grid: (464 - 48) / 4 = 104. The 4
// and the 16 must agree with kColumns and with the horizontal spacing set in rebuild.
constexpr int kTileSide = (kGridMaxWidth - 3 * 16) / 4;
constexpr char32_t kDeleteGlyph = 0xE805;
constexpr char32_t kAddGlyph = 0xE80C;

// One picked photo, filling its square, with the delete button in its corner.
class PhotoTile : public QWidget {
public:
    PhotoTile(KitContext& kit, const QString& file, std::function<void()> onDelete) {
        setObjectName(QStringLiteral("ZanthImagePickerDialog__image"));
        setProperty("file", file);
        setFixedSize(kTileSide, kTileSide);
        QImageReader reader(file);
        // Turns the picture as its orientation data says; without it, photos taken with a rotated
        // camera would lie on their side.
        reader.setAutoTransform(true);
        const QSize full = reader.size();
        // Asks the reader for a picture just large enough to cover twice the tile's side, so a
        // full-size photo is not kept in memory. A 4000 by 3000 photo is read as 277 by 208. When
        // the size cannot be told in advance, the picture is read as it is.
        if (full.isValid())
            reader.setScaledSize(full.scaled(kTileSide * 2, kTileSide * 2, Qt::KeepAspectRatioByExpanding));
        m_image = reader.read();
        ZanthCloseCircleButton::Settings remove;
        remove.fill = Qt::white;
        remove.outline = qcolor(kit.theme().colors().mutedGrey);
        remove.crossColour = QColor(Qt::black);
        remove.semanticLabel = QStringLiteral("Удалить фото");
        remove.onTap = std::move(onDelete);
        auto* button = new ZanthCloseCircleButton(kit, remove, this);
        button->setObjectName(QStringLiteral("ZanthImagePickerDialog__deleteImage"));
        button->adjustSize();
        // The button is sized first because its width decides the position: its right edge ends 8
        // pixels from the tile's right edge.
        button->move(width() - 8 - button->width(), 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(rect(), kTileRadius, kTileRadius);
        painter.setClipPath(clip);
        // An unreadable file still gets a tile, as a plain grey square, so the user can see it and
        // delete it.
        if (m_image.isNull()) {
            painter.fillRect(rect(), QColor(0xEA, 0xED, 0xF1));
            return;
        }
        // Cover: the middle of the picture fills the square.
        const QSize shown = m_image.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
        // The picture's overhang is split evenly and cut by the clip. A 277 by 208 image covers
        // the 104 pixel square as 138 by 104 and starts at x = (104 - 138) / 2 = -17.
        const QRect target((width() - shown.width()) / 2, (height() - shown.height()) / 2, shown.width(),
                           shown.height());
        painter.drawImage(target, m_image);
    }

private:
    QImage m_image;
};

// The tile that adds photos: a dotted rounded square with a green plus.
class AddTile : public InkSurface {
public:
    AddTile(KitContext& kit, std::function<void()> onTap) {
        setObjectName(QStringLiteral("ZanthImagePickerDialog__addButton"));
        setAccessibleName(QStringLiteral("Добавить фото"));
        setFixedSize(kTileSide, kTileSide);
        setCursor(Qt::PointingHandCursor);
        const QColor green = qcolor(kit.theme().colors().brandGreen);
        auto* plus = new GlyphIcon(ZanthTheme::iconFamily(), kAddGlyph, 32, green);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(plus, 0, Qt::AlignCenter);
        setOnTap(std::move(onTap));
        m_border = qcolor(kit.theme().colors().mutedGrey);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The surface paints itself first, so that the dotted border lies on top of it.
        InkSurface::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(m_border, 1.5, Qt::DotLine);
        painter.setPen(pen);
        // The outline is drawn one pixel inside the widget; half of the 1.5 pixel pen falls
        // outside the path and would otherwise be cut off at the edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kTileRadius, kTileRadius);
    }

private:
    QColor m_border;
};

} // namespace

QString imagePickerCountText(int count) {
    if (count <= 0)
        return QStringLiteral("Ни одного фото не выбрано");
    const QString n = QString::number(count);
    // The noun does not change in Russian, only the verb does. Counts ending in 11 to 19 take the
    // singular verb and must be tested before the last digit: 12 gives "Выбрано 12 фото", although
    // it ends in 2, while 22 gives "Выбраны 22 фото".
    const int hundred = count % 100;
    if (hundred >= 11 && hundred <= 19)
        return QStringLiteral("Выбрано ") + n + QStringLiteral(" фото");
    const int ten = count % 10;
    if (ten >= 2 && ten <= 4)
        return QStringLiteral("Выбраны ") + n + QStringLiteral(" фото");
    return QStringLiteral("Выбрано ") + n + QStringLiteral(" фото");
}

// The caption's store is a QObject child of this one and is deleted with it.
ZanthImagePickerDialogStateLocal::ZanthImagePickerDialogStateLocal(QObject* parent)
    : QObject(parent), m_capture(new ZanthTextFieldStateLocal(this)) {}

ZanthImagePickerDialogStateLocal::~ZanthImagePickerDialogStateLocal() = default;

QCoro::Task<void> ZanthImagePickerDialogStateLocal::initialize(QStringList images, OnSave onSave, QString caption) {
    // The photos are appended to what the list holds, so a second call would add to the first
    // one's photos. The limit is not applied here.
    addImages(images);
    m_limitCount = kLimit;
    m_onSave = std::move(onSave);
    m_saveTextButton = QStringLiteral("Отправить");
    auto starting = m_capture->initialize(caption);
    co_await std::move(starting);
}

TextEditingController* ZanthImagePickerDialogStateLocal::controllerCapture() const {
    return m_capture->controller();
}

// Appends without looking for duplicates or at the limit; picked files are expected to have passed
// admissible. The whole addition is one assignment, so the views are told once and not per photo.
void ZanthImagePickerDialogStateLocal::addImages(const QStringList& images) {
    if (images.isEmpty())
        return;
    m_selectedImages = m_selectedImages.value() + images;
}

void ZanthImagePickerDialogStateLocal::deleteImages(const QString& image) {
    QStringList kept = m_selectedImages.value();
    // Removes the first match only. When the path is not in the list nothing is assigned, and the
    // dialog is not rebuilt.
    if (kept.removeOne(image))
        m_selectedImages = kept;
}

void ZanthImagePickerDialogStateLocal::save() {
    // Without a completion routine there is nobody to hand the photos to, and the call does
    // nothing.
    if (!m_onSave)
        return;
    const TextEditingController* caption = controllerCapture();
    m_onSave(m_selectedImages.value(), caption ? caption->text() : QString());
}

ZanthImagePickerDialogStateLocal::Admission
ZanthImagePickerDialogStateLocal::admissible(const QStringList& picked) const {
    Admission admission;
    const QStringList selected = m_selectedImages.value();
    // Duplicates are dropped before the limit is applied, both those already selected and those
    // repeated within the picked list, so picking a photo again does not count as going over.
    for (const QString& file : picked)
        if (!selected.contains(file) && !admission.files.contains(file))
            admission.files.append(file);
    // With a limit of 10, 8 photos selected and 3 new ones picked, the room is 2: the first two
    // are admitted and overLimit is set. The room is kept from going negative in case the list
    // already exceeds the limit.
    const int room = std::max(0, m_limitCount.value() - countImages());
    if (admission.files.size() > room) {
        admission.overLimit = true;
        admission.files = admission.files.mid(0, room);
    }
    return admission;
}

// The kit and the store are kept as references and not owned, so both must outlive the dialog.
ZanthImagePickerDialog::ZanthImagePickerDialog(KitContext& kit, ZanthImagePickerDialogStateLocal& state,
                                               Settings settings, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_state(state), m_settings(std::move(settings)) {
    setObjectName(QStringLiteral("ZanthImagePickerDialog"));
    setMaximumWidth(kMaxWidth);
    const ZanthTheme& theme = kit.theme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(24);

    m_title = new TextView(QString(), theme.text(TextRole::headlineSmall));
    m_title->setObjectName(QStringLiteral("ZanthImagePickerDialog__title"));
    m_title->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_title);
    ZanthCloseCircleButton::Settings close;
    close.outline = qcolor(theme.colors().mutedGrey);
    close.semanticLabel = QStringLiteral("@idCloseBtn");
    close.onTap = [this] {
        if (m_settings.close)
            m_settings.close();
    };
    // The cross is a child of the dialog but is not in the column; resizeEvent places it in the
    // corner.
    auto* cross = new ZanthCloseCircleButton(kit, close, this);
    cross->setObjectName(QStringLiteral("ZanthImagePickerDialog__close"));
    m_closeButton = cross;

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ZanthImagePickerDialog__images"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMaximumWidth(kGridMaxWidth);
    scroll->setMinimumWidth(kGridMaxWidth);
    // Keeps at least one row of tiles visible when the dialog is low; further rows scroll.
    scroll->setMinimumHeight(kTileSide);
    m_grid = new QWidget;
    scroll->setWidget(m_grid);
    scroll->viewport()->setAutoFillBackground(false);
    m_grid->setAutoFillBackground(false);
    // The grid is the only stretching item, so extra height goes to the photos.
    column->addWidget(scroll, 1, Qt::AlignHCenter);

    ZanthTextField::Settings caption;
    caption.hint = QStringLiteral("Подпись");
    caption.showCounter = false;
    auto* field = new ZanthTextField(kit, state.captureField(), caption);
    field->setObjectName(QStringLiteral("ZanthImagePickerDialog__capture"));
    field->setMaximumWidth(kCaptionMaxWidth);
    field->setMinimumWidth(kCaptionMaxWidth);
    column->addWidget(field, 0, Qt::AlignHCenter);

    m_actions = new QWidget;
    m_actions->setObjectName(QStringLiteral("ZanthImagePickerDialog__actions"));
    m_actions->setFixedWidth(kActionsMaxWidth);
    // The row is created once and kept; rebuild takes it back with a static_cast to QHBoxLayout,
    // so its type must stay the same in both places.
    new QHBoxLayout(m_actions);
    column->addWidget(m_actions, 0, Qt::AlignHCenter);

    // Stays at the end of the constructor: rebuild writes to the title, the grid and the action
    // row, which must exist by its first run.
    bind(this, state.bindableSelectedImages(), [this](const QStringList&) { rebuild(); });
}

QSize ZanthImagePickerDialog::sizeHint() const {
    // Asks for the full permitted width whatever the content needs, and takes the height from the
    // layout.
    return {kMaxWidth, QWidget::sizeHint().height()};
}

void ZanthImagePickerDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // Only the rounded box is filled, so the corners outside it are left unpainted.
    box.addRoundedRect(rect(), kPickerRadius, kPickerRadius);
    painter.fillPath(box, qcolor(m_kit.theme().colors().background));
}

void ZanthImagePickerDialog::resizeEvent(QResizeEvent*) {
    if (m_closeButton) {
        m_closeButton->adjustSize();
        // Keeps the cross 20 pixels from the top and right edges: in a dialog 600 wide its right
        // edge is at 580. Raising it keeps it above the title, which spans the column.
        m_closeButton->move(width() - 20 - m_closeButton->width(), 20);
        m_closeButton->raise();
    }
}

void ZanthImagePickerDialog::rebuild() {
    m_title->setText(imagePickerCountText(m_state.countImages()));

    // A widget takes no second layout while it has one, so the old grid goes before the new one is
    // made. Deleting a layout leaves its widgets alive, which is why the tiles are removed
    // separately below.
    delete m_grid->layout();
    // Later: the tapped delete button may be among them. Hidden now, so the new ones stand alone.
    for (QWidget* child : m_grid->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->deleteLater();
    }
    auto* grid = new QGridLayout(m_grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(24);
    grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    int index = 0;
    QPointer<ZanthImagePickerDialog> self(this);
    // The add tile takes the first cell and moves the photos one cell on. With 4 photos, the first
    // three fill the rest of row 0 and the fourth starts row 1. At the limit the tile is left out
    // and the photos start in the first cell.
    if (m_state.countImages() < m_state.limitCount()) {
        grid->addWidget(new AddTile(m_kit,
                                    [self] {
                                        if (self)
                                            spawn(self.data(), self->addFromPicker(), "ZanthImagePickerDialog: add");
                                    }),
                        0, 0);
        ++index;
    }
    for (const QString& file : m_state.selectedImages()) {
        ZanthImagePickerDialogStateLocal* state = &m_state;
        // The closure holds its own copy of the path, since deleting replaces the list. The tap
        // changes the store, which brings control back into rebuild while the button's handler is
        // still running.
        grid->addWidget(new PhotoTile(m_kit, file, [state, file] { state->deleteImages(file); }), index / kColumns,
                        index % kColumns);
        ++index;
    }

    auto* row = static_cast<QHBoxLayout*>(m_actions->layout());
    // takeAt hands the item over to the caller, so it is deleted here at once, while its widget
    // waits for the event loop: the tapped button may be this one.
    while (QLayoutItem* item = row->takeAt(0)) {
        if (item->widget()) {
            item->widget()->hide();
            item->widget()->deleteLater();
        }
        delete item;
    }
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    ZanthActionButton::Settings cancel;
    cancel.text = QStringLiteral("Отмена");
    cancel.type = ZanthActionButtonType::outlined;
    cancel.borderSide = Border{qcolor(m_kit.theme().colors().hintText), 1};
    cancel.fillColour = qcolor(m_kit.theme().colors().background);
    cancel.minWidth = 0;
    cancel.semanticLabel = QStringLiteral("@idCancelBtn");
    cancel.onTap = [self] {
        if (self && self->m_settings.close)
            self->m_settings.close();
    };
    ZanthActionButton::Settings send;
    send.text = m_state.saveTextButton();
    send.minWidth = 0;
    send.semanticLabel = QStringLiteral("@idConfirmBtn");
    // With no photos the send button gets no tap routine, so an empty message cannot be sent from
    // here.
    if (m_state.countImages() > 0) {
        send.onTap = [self] {
            if (!self)
                return;
            // Saving comes before closing, while the store and the caption can still be read. The
            // opener's routine may destroy the dialog, hence the second look at the pointer
            // afterwards.
            self->m_state.save();
            if (self && self->m_settings.close)
                self->m_settings.close();
        };
    }
    row->addWidget(new ZanthActionButton(m_kit, cancel), 1);
    row->addWidget(new ZanthActionButton(m_kit, send), 1);
}

QCoro::Task<void> ZanthImagePickerDialog::addFromPicker() {
    if (!m_settings.pickImages)
        co_return;
    QPointer<ZanthImagePickerDialog> self(this);
    auto picking = m_settings.pickImages();
    const QStringList picked = co_await std::move(picking);
    // The dialog may have been closed while the file dialog was open; its store and settings must
    // not be touched then.
    if (!self)
        co_return;
    const auto admission = m_state.admissible(picked);
    // The notice is shown first and the photos that fit join after it closes. The dialog may be
    // gone by then as well, so it is checked again.
    if (admission.overLimit && m_settings.limitAlert) {
        auto telling = m_settings.limitAlert();
        co_await std::move(telling);
        if (!self)
            co_return;
    }
    // A cancelled picker gives an empty list here, which addImages ignores, so nothing is rebuilt.
    m_state.addImages(admission.files);
}

} // namespace zanth
