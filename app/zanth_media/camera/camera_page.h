#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedLayout;

namespace zanth {

class CameraStateLocal;
class GlyphIcon;
class InkSurface;
class KitContext;

// One round button of the camera page: an outlined circle with a glyph that turns with the
// device. The object name is its "@id…" label; the press surface inside takes the focus.
class CameraPageButton : public QWidget {
    Q_OBJECT
public:
    CameraPageButton(KitContext& kit, const QString& label, char32_t glyph, int side, bool accent,
                     std::function<void()> onTap, QWidget* parent = nullptr);

    InkSurface* surface() const { return m_surface; }
    GlyphIcon* icon() const { return m_icon; }
    void setSpokenName(const QString& name);

private:
    InkSurface* m_surface = nullptr;
    GlyphIcon* m_icon = nullptr;
};

// The full-window camera: the live picture of the first camera, a shutter, the photo taken to
// look at, retake (the cross) or accept (the check). The result goes to onResult: the accepted
// photo's path, or none when the user leaves without one. Closing it any other way is the
// store's (it closes the page when there is no camera).
class CameraPage : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kCrossGlyph = 0xE805;
    static constexpr char32_t kCameraGlyph = 0xE848;
    static constexpr char32_t kCheckGlyph = 0xE85B;
    static constexpr int kButtonsBottom = 24;

    enum class Shows { loading, preview, picture };

    // The store is the page's own: initialised now, disposed and deleted with the page.
    CameraPage(KitContext& kit, CameraStateLocal* store, std::function<void(std::optional<QString>)> onResult,
               std::function<void()> close, QWidget* parent = nullptr);
    ~CameraPage() override;

    CameraStateLocal& store() const { return *m_store; }
    Shows shows() const;
    CameraPageButton* cancelButton() const { return m_cancel; }
    CameraPageButton* cameraButton() const { return m_camera; }
    CameraPageButton* acceptButton() const { return m_accept; }
    // What the preview drew last: the newest frame.
    QImage previewFrame() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void placeButtons();
    void cancel();
    void accept();
    void turnIcons(double turns);

    KitContext& m_kit;
    CameraStateLocal* m_store = nullptr;
    std::function<void(std::optional<QString>)> m_onResult;
    std::function<void()> m_close;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_loading = nullptr;
    QWidget* m_preview = nullptr;
    QWidget* m_picture = nullptr;
    QWidget* m_buttons = nullptr;
    CameraPageButton* m_cancel = nullptr;
    CameraPageButton* m_camera = nullptr;
    CameraPageButton* m_accept = nullptr;
    bool m_done = false;
};

} // namespace zanth
