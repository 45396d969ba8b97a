#pragma once

#include "zanth_billboards/models/billboard.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace zanth {
class KitContext;
class Phone;
} // namespace zanth

namespace zanth::billboards {

class BillboardsMyState;
class BillboardsRepository;
class BillboardsState;

// What a direct-chat request came to.
struct DirectChatOutcome {
    std::optional<QString> roomId;
    QString error;
    QString requestId;
};

// Who is signed in, for "is this ad the user's own".
struct BillboardViewer {
    std::optional<QString> upn;
    std::optional<QString> email;
};

// What the board's pages use; the module fills it, a test fills it by hand.
struct BillboardsPagesContext {
    KitContext* kit = nullptr;
    BillboardsState* board = nullptr;
    BillboardsMyState* own = nullptr;
    std::function<BillboardsRepository*()> repository;
    std::function<BillboardViewer()> viewer;
    // The file storage's address, which the photos' addresses follow.
    std::function<QString()> storageBase;

    std::function<void(BillboardPtr ad)> openAd;
    std::function<void()> openInfo;
    std::function<void()> openOwnAds;
    std::function<void()> openCreation;
    // The author's edit page over the ad; `saved` runs after a save. Ends when the page closes.
    std::function<QCoro::Task<void>(BillboardPtr ad, std::function<QCoro::Task<void>()> saved)> openEditing;
    // The cities page over everything; the city tapped, or none.
    std::function<QCoro::Task<std::optional<City>>()> pickCity;
    std::function<void(QString upn)> openUser;
    std::function<void(QString roomId)> openRoom;
    // Closes the page the widget is on, with the result.
    std::function<void(QWidget* from, QVariant result)> close;
    // Closes the sheet or popup the widget is in, with the result.
    std::function<void(QWidget* from, QVariant result)> closeSheet;
    std::function<QCoro::Task<QVariant>(QWidget* sheet)> showSheet;
    // Shows the dialog and ends when it closes.
    std::function<QCoro::Task<QVariant>(QWidget* dialog)> showDialog;
    std::function<QCoro::Task<void>(QString title, QString text, QString requestId)> showError;
    std::function<void(QString text)> showSuccess;
    std::function<void(QString text)> showMessage;
    // False when the system cannot place the call.
    std::function<bool(const Phone& phone)> callTo;
    // The author's messenger id; empty without one.
    std::function<QString(const ZanthUser& author)> matrixUserId;
    std::function<QCoro::Task<DirectChatOutcome>(QString userId)> createDirectChat;
    std::function<bool()> isCreatingDirectChat;
    // The index the viewer was closed at.
    std::function<QCoro::Task<int>(QList<QString> urls, int index)> openPhotos;
    // The computer's photos picked for an ad, as paths; empty when none.
    std::function<QCoro::Task<QStringList>()> pickPhotos;
    // The new ad's page in place of the creation's.
    std::function<void(std::int64_t id)> openCreated;
    // The signed-in employee, for the preview's contact card.
    std::function<std::optional<ZanthUser>()> signedInUser;
};

} // namespace zanth::billboards
