#pragma once

#include <QCoroTask>
#include <QObject>
#include <QProperty>
#include <QStringList>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLabel;

namespace zanth {

class KitContext;
class TextEditingController;
class TextView;
class ZanthModals;
class ZanthTextFieldStateLocal;

// The title of the photo dialog for n photos: "Ни одного фото не выбрано", "Выбраны 3 фото",
// "Выбрано 5 фото".
QString imagePickerCountText(int count);

// The photo dialog's own store, made by its opener for one showing: the photos of one message in
// their order, the caption and the opener's completion routine.
// No Q_OBJECT: nothing here signals, the views follow the bindable list.
class ZanthImagePickerDialogStateLocal : public QObject {
public:
    using OnSave = std::function<void(const QStringList& files, const QString& caption)>;
    static constexpr int kLimit = 10;

    explicit ZanthImagePickerDialogStateLocal(QObject* parent = nullptr);
    ~ZanthImagePickerDialogStateLocal() override;

    // The caption starts with the text the message already had.
    QCoro::Task<void> initialize(QStringList images, OnSave onSave, QString caption = {});
    void addImages(const QStringList& images);
    void deleteImages(const QString& image);
    // Hands the photos in their order and the caption as typed to the opener.
    void save();

    // The picked files that may join: those not selected yet, cut to what the limit leaves.
    struct Admission {
        QStringList files;
        bool overLimit = false;
    };
    Admission admissible(const QStringList& picked) const;

    QStringList selectedImages() const { return m_selectedImages; }
    QBindable<QStringList> bindableSelectedImages() { return &m_selectedImages; }
    int countImages() const { return int(m_selectedImages.value().size()); }
    int limitCount() const { return m_limitCount; }
    QString saveTextButton() const { return m_saveTextButton; }
    ZanthTextFieldStateLocal& captureField() const { return *m_capture; }
    TextEditingController* controllerCapture() const;

private:
    ZanthTextFieldStateLocal* m_capture = nullptr;
    OnSave m_onSave;
    QProperty<QStringList> m_selectedImages;
    QProperty<int> m_limitCount{kLimit};
    QProperty<QString> m_saveTextButton{QStringLiteral("Сохранить")};
};

// The desktop dialog of the photos picked for one message: the count, the photos with their delete
// buttons and the add tile, the caption and "Отмена" / the send button.
class ZanthImagePickerDialog : public QWidget {
public:
    struct Settings {
        // More photos from the computer (the image file dialog); empty when the user chose none.
        std::function<QCoro::Task<QStringList>()> pickImages;
        // Told that only part of the chosen photos fit; the dialog goes on once it closed.
        std::function<QCoro::Task<void>()> limitAlert;
        // Closes the dialog (sent: after save).
        std::function<void()> close;
    };

    static constexpr int kMaxWidth = 600;
    static constexpr int kColumns = 4;

    ZanthImagePickerDialog(KitContext& kit, ZanthImagePickerDialogStateLocal& state, Settings settings,
                           QWidget* parent = nullptr);

    // Runs the add tile's steps: pick, drop the files already selected, cut to the limit.
    QCoro::Task<void> addFromPicker();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();

    KitContext& m_kit;
    ZanthImagePickerDialogStateLocal& m_state;
    Settings m_settings;
    TextView* m_title = nullptr;
    QWidget* m_grid = nullptr;
    QWidget* m_actions = nullptr;
    QWidget* m_closeButton = nullptr;
};

} // namespace zanth
