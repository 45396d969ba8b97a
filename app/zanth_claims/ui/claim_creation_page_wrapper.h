#pragma once

#include <QColor>
#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLayout;

namespace zanth {
class BottomSheetPageWrapper;
class KitContext;
class ZanthActionButton;
class ZanthCircularProgressIndicator;
} // namespace zanth

namespace zanth::claims {

// The frame of a claim form and of the comment page: the bar with the title, an optional
// headline, the form's sections, room for the last one to scroll clear of the button, the button
// (disabled without a submit action) and a veil while loading.
class ClaimCreationPageWrapper : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        bool isLoading = false;
        bool showBottomShadow = false;
        QString title;
        QString buttonTitle;
        std::optional<QString> headline;
        QList<QWidget*> children; // taken
        std::function<void()> onSubmit;
        QMargins padding;
        QMargins headlinePadding;
        std::optional<QColor> backgroundColor; // none: the theme's page ground
    };

    ClaimCreationPageWrapper(KitContext& kit, Settings settings, QWidget* parent = nullptr);

    // The form became valid or not: the button follows.
    void setOnSubmit(std::function<void()> onSubmit);
    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    ZanthActionButton* button() const { return m_button; }
    BottomSheetPageWrapper* frame() const { return m_frame; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildButton();

    KitContext& m_kit;
    QString m_buttonTitle;
    std::function<void()> m_onSubmit;
    bool m_loading = false;
    BottomSheetPageWrapper* m_frame = nullptr;
    QWidget* m_buttonHolder = nullptr;
    ZanthActionButton* m_button = nullptr;
    ZanthCircularProgressIndicator* m_veil = nullptr;
};

// Stands a form's frame, built anew from its store, where the last one stood (or first in the
// layout) and returns it. The last one is hidden at once and deleted later: the press or the
// store change that asked for the new frame may still be running inside it.
ClaimCreationPageWrapper* replaceClaimFrame(QLayout* layout, ClaimCreationPageWrapper* shown, ClaimCreationPageWrapper* next);

// The shimmering cards a form shows until its store is ready: three of 48, then one of 120.
QWidget* claimCreationSkeleton(KitContext& kit, QMargins padding);

} // namespace zanth::claims
