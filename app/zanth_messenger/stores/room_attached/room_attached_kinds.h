/*
 * Four stores share one base that pages, merges and deletes events; each adds a typed list for its
 * tab. Music, voice and link lists are derived wholly from messages() in rebuildItems(), so they
 * need little else. The photo store keeps its list up step by step and therefore overrides the
 * merging, deleting and refreshing as well.
 */
#pragma once

#include "room_attached_media_state.h"

#include "zanth_messenger/models/event_views.h"

#include <QList>
#include <QSet>
#include <QProperty>

namespace zanth::messenger {

// Photos, single and in albums; an album's photos share the album event's id.
class RoomAttachedVisualsState : public RoomAttachedMediaState {
    Q_OBJECT
public:
    RoomAttachedVisualsState(QString roomId, RoomAttachedLinks links, QObject* parent = nullptr);

    // Newest first.
    QList<PhotoMessage> photos() const { return m_photos; }
    QBindable<QList<PhotoMessage>> bindablePhotos() { return &m_photos; }

    // Empties the photos and their ids too, then loads the first page.
    QCoro::Task<void> refresh() override;
    void handleMessages(const QList<Event>& events) override;
    QCoro::Task<void> handleUpcomingMessages(QList<Event> events) override;
    QCoro::Task<void> handleDeletedMessages(QList<Event> deletions) override;

protected:
    void rebuildItems() override;

private:
    static QList<PhotoMessage> parseMessage(const Event& event);

    // The events whose photos are held (an album's photos share its id).
    QSet<QString> m_photoEventIds;
    // Sorted by time, newest first, as the merge requires; the id of each photo held is in
    // m_photoEventIds.
    QProperty<QList<PhotoMessage>> m_photos;
};

// Music files, also forwarded ones.
class RoomAttachedAudiosState : public RoomAttachedMediaState {
    Q_OBJECT
public:
    RoomAttachedAudiosState(QString roomId, RoomAttachedLinks links, QObject* parent = nullptr);

    QList<AudioMessage> audios() const { return m_audios; }
    QBindable<QList<AudioMessage>> bindableAudios() { return &m_audios; }
    // Takes precedence over the repository's own text when a load fails, and is also used when
    // there is no repository.
    std::optional<QString> errorMessage() const override {
        return QStringLiteral("К сожалению, не удалось загрузить аудиофайлы");
    }

protected:
    void rebuildItems() override;

private:
    QProperty<QList<AudioMessage>> m_audios;
};

// Voice messages, also forwarded ones; a deleted one stops its player.
class RoomAttachedVoicesState : public RoomAttachedMediaState {
    Q_OBJECT
public:
    RoomAttachedVoicesState(QString roomId, RoomAttachedLinks links, QObject* parent = nullptr);

    QList<VoiceMessage> voices() const { return m_voices; }
    QBindable<QList<VoiceMessage>> bindableVoices() { return &m_voices; }
    std::optional<QString> errorMessage() const override {
        return QStringLiteral("К сожалению, не удалось загрузить историю голосовых");
    }
    // Ends the players first, then removes the messages.
    QCoro::Task<void> handleDeletedMessages(QList<Event> deletions) override;

protected:
    void rebuildItems() override;

private:
    QProperty<QList<VoiceMessage>> m_voices;
};

// Messages whose text holds a web link.
class RoomAttachedLinksState : public RoomAttachedMediaState {
    Q_OBJECT
public:
    RoomAttachedLinksState(QString roomId, RoomAttachedLinks links, QObject* parent = nullptr);

    // Hides the base's links(), which returns the access functions; inside this class those need
    // the qualified name RoomAttachedMediaState::links().
    QList<Event> links() const { return m_links; }
    QBindable<QList<Event>> bindableLinks() { return &m_links; }
    std::optional<QString> errorMessage() const override {
        return QStringLiteral("К сожалению, не удалось загрузить историю ссылок");
    }
    QCoro::Task<void> handleUpcomingMessages(QList<Event> events) override;

protected:
    void rebuildItems() override;

private:
    // Whole events, in the order of messages(); the links inside them are not extracted.
    QProperty<QList<Event>> m_links;
};

} // namespace zanth::messenger
