#include "camera_page.h"

#include "camera_state_local.h"
#include "zanth_common/services/platform/camera_capture.h"
#include "zanth_common/ui/bind/bind.h"
#include "zanth_common/ui/kit/kit_context.h"
#include "zanth_common/ui/kit/theme_follow.h"
#include "zanth_common/ui/kit/zanth_circular_progress_indicator.h"
#include "zanth_common/ui/primitives/accessible_role.h"
#include "zanth_common/ui/primitives/glyph_icon.h"
#include "zanth_common/ui/primitives/ink_surface.h"
#include "zanth_common/utils/async/dispose_then_delete.h"
#include "zanth_common/utils/async/spawn.h"

#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace zanth {

namespace {

constexpr int kSideButton = 56;
constexpr int kShutter = 72;

// The live picture at the full width, attached to the top edge.
class CameraPreview : public QWidget {
public:
    explicit CameraPreview(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("CameraPreview"));
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }

    void follow(OpenedCamera* camera) {
        if (camera == m_camera)
            return;
        if (m_camera)
            disconnect(m_camera, nullptr, this, nullptr);
        m_camera = camera;
        if (camera)
            connect(camera, &OpenedCamera::frameChanged, this, [this] { update(); });
        update();
    }
    QImage frame() const { return m_camera ? m_camera->frame() : QImage(); }

protected:
    void paintEvent(QPaintEvent*) override {
        const QImage shown = frame();
        if (shown.isNull() || shown.width() <= 0)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double height = double(width()) * shown.height() / shown.width();
        painter.drawImage(QRectF(0, 0, width(), height), shown);
    }

private:
    QPointer<OpenedCamera> m_camera;
};

// The photo taken, centred and whole.
class CameraPicture : public QWidget {
public:
    explicit CameraPicture(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("CameraPicture")); }

    void show(const std::optional<QString>& path) {
        const QString next = path.value_or(QString());
        if (next == m_path)
            return;
        m_path = next;
        // Only a path that is not empty is drawn.
        m_image = m_path.isEmpty() ? QImage() : QImageReader(m_path).read();
        update();
    }
    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSizeF fitted = QSizeF(m_image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
        const QRectF box(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.drawImage(box, m_image);
    }

private:
    QString m_path;
    QImage m_image;
};

} // namespace

CameraPageButton::CameraPageButton(KitContext& kit, const QString& label, char32_t glyph, int side, bool accent,
                                   std::function<void()> onTap, QWidget* parent)
    : QWidget(parent) {
    setObjectName(label);
    setFixedSize(side, side);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_surface = new InkSurface(this);
    m_surface->setOnTap(std::move(onTap));
    accessible::setRole(m_surface, QAccessible::Button);
    layout->addWidget(m_surface);
    auto* inner = new QVBoxLayout(m_surface);
    inner->setContentsMargins(0, 0, 0, 0);
    m_icon = new GlyphIcon(ZanthTheme::iconFamily(), glyph, side * 0.45, QColor(), m_surface);
    inner->addWidget(m_icon, 0, Qt::AlignCenter);
    followTheme(kit, this, [this, accent](const ZanthTheme& theme) {
        const QColor colour = qcolor(accent ? theme.colors().brandGreen : theme.colors().white);
        Decoration d;
        d.circle = true;
        d.fill = QColor(Qt::transparent);
        d.border = Border{colour, accent ? 3.0 : 2.0};
        m_surface->setDecoration(d);
        m_icon->setColour(colour);
    });
    QSizePolicy keep = sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    setSizePolicy(keep);
}

void CameraPageButton::setSpokenName(const QString& name) {
    m_surface->setAccessibleName(name);
}

CameraPage::CameraPage(KitContext& kit, CameraStateLocal* store, std::function<void(std::optional<QString>)> onResult,
                       std::function<void()> close, QWidget* parent)
    : QWidget(parent), m_kit(kit), m_store(store), m_onResult(std::move(onResult)), m_close(std::move(close)) {
    setObjectName(QStringLiteral("CameraPage"));
    m_store->setParent(this);
    followTheme(kit, this, [this](const ZanthTheme&) { update(); });

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_loading = new QWidget(this);
    m_loading->setObjectName(QStringLiteral("CameraLoading"));
    auto* centre = new QVBoxLayout(m_loading);
    ZanthCircularProgressIndicator::Settings spinner;
    spinner.background = Qt::transparent;
    centre->addWidget(new ZanthCircularProgressIndicator(kit, spinner, m_loading), 0, Qt::AlignCenter);
    m_stack->addWidget(m_loading);
    m_preview = new CameraPreview(this);
    m_stack->addWidget(m_preview);
    m_picture = new CameraPicture(this);
    m_stack->addWidget(m_picture);

    // The row over the picture, in the order Tab reaches it.
    m_buttons = new QWidget(this);
    m_buttons->setObjectName(QStringLiteral("CameraButtons"));
    auto* row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    m_cancel = new CameraPageButton(kit, QStringLiteral("@idCancelBtn"), kCrossGlyph, kSideButton, false,
                                    [this] { cancel(); }, m_buttons);
    m_camera = new CameraPageButton(kit, QStringLiteral("@idCameraBtn"), kCameraGlyph, kShutter, true, [this] {
        spawn(m_store, m_store->takePicture(), "CameraStateLocal::takePicture");
    }, m_buttons);
    m_camera->setSpokenName(QStringLiteral("Сделать снимок"));
    m_accept = new CameraPageButton(kit, QStringLiteral("@idAcceptBtn"), kCheckGlyph, kSideButton, false,
                                    [this] { accept(); }, m_buttons);
    m_accept->setSpokenName(QStringLiteral("Использовать снимок"));
    row->addStretch(1);
    row->addWidget(m_cancel, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_camera, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_accept, 0, Qt::AlignVCenter);
    row->addStretch(1);
    setTabOrder(m_cancel->surface(), m_camera->surface());
    setTabOrder(m_camera->surface(), m_accept->surface());
    m_buttons->raise();

    connect(&m_store->iconRotationState(), &CameraIconRotationState::animationChanged, this,
            &CameraPage::turnIcons);
    m_store->initialize();
    bindAll(this, {m_store->bindableIsInitialized(), m_store->bindableImage()}, [this] { refresh(); });
    refresh();
}

CameraPage::~CameraPage() {
    CameraStateLocal* store = m_store;
    store->setParent(nullptr);
    disposeThenDelete(store, "CameraStateLocal::dispose");
}

CameraPage::Shows CameraPage::shows() const {
    if (m_stack->currentWidget() == m_picture)
        return Shows::picture;
    return m_stack->currentWidget() == m_preview ? Shows::preview : Shows::loading;
}

QImage CameraPage::previewFrame() const {
    return static_cast<CameraPreview*>(m_preview)->frame();
}

void CameraPage::refresh() {
    static_cast<CameraPreview*>(m_preview)->follow(m_store->activeCamera());
    static_cast<CameraPicture*>(m_picture)->show(m_store->image());
    if (!m_store->isInitialized())
        m_stack->setCurrentWidget(m_loading);
    else if (m_store->showPicture())
        m_stack->setCurrentWidget(m_picture);
    else
        m_stack->setCurrentWidget(m_preview);
    const bool picture = m_store->showPicture();
    m_cancel->setSpokenName(picture ? QStringLiteral("Переснять") : QStringLiteral("Закрыть камеру"));
    m_accept->setVisible(picture);
    m_buttons->raise();
}

void CameraPage::cancel() {
    if (m_store->showPicture()) {
        m_store->clearImage();
        return;
    }
    if (m_done)
        return;
    m_done = true;
    // Both may delete this page: keep them.
    const auto close = m_close;
    const auto onResult = m_onResult;
    if (close)
        close();
    if (onResult)
        onResult(std::nullopt);
}

void CameraPage::accept() {
    if (!m_store->showPicture() || m_done)
        return;
    m_done = true;
    const std::optional<QString> photo = m_store->acceptImage();
    const auto close = m_close;
    const auto onResult = m_onResult;
    if (close)
        close();
    if (onResult)
        onResult(photo);
}

void CameraPage::turnIcons(double turns) {
    for (CameraPageButton* button : {m_cancel, m_camera, m_accept})
        button->icon()->setTurns(turns);
}

void CameraPage::placeButtons() {
    const int height = kShutter;
    m_buttons->setGeometry(0, this->height() - kButtonsBottom - height, width(), height);
    m_buttons->raise();
}

void CameraPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButtons();
}

void CameraPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), qcolor(m_kit.theme().colors().black));
}

} // namespace zanth
