// A standard Matrix client library against the test homeserver: a password sign-in, a room, an
// invite, a message with its edit, a reaction and a redaction, read back by /messages and by the
// library's own sync loop, and a file up and down. Ends with no exchange outside the definitions.
// Usage: node client_flow.mjs http://127.0.0.1:PORT
import { webcrypto } from "node:crypto";

// Node 18 (Debian 12's) has the Web Crypto API only in its crypto module; the library looks for
// it on the global object when its modules load, so it goes there before they are imported.
if (!globalThis.crypto)
    globalThis.crypto = webcrypto;
const sdk = await import("matrix-js-sdk");
const { logger } = await import("matrix-js-sdk/lib/logger.js");

logger.setLevel("warn");

const baseUrl = process.argv[2];
if (!baseUrl) {
    console.error("usage: node client_flow.mjs BASE_URL");
    process.exit(2);
}

let step = "start";
function check(condition, what) {
    if (!condition)
        throw new Error(`${step}: ${what}`);
}

// Waits for a client event that satisfies the test, failing after a generous bound.
function waitFor(emitter, eventName, test, what, timeoutMs = 30000) {
    return new Promise((resolve, reject) => {
        const timer = setTimeout(() => {
            emitter.off(eventName, listener);
            reject(new Error(`${step}: no ${what} within ${timeoutMs} ms`));
        }, timeoutMs);
        function listener(...args) {
            if (!test(...args))
                return;
            clearTimeout(timer);
            emitter.off(eventName, listener);
            resolve(args);
        }
        emitter.on(eventName, listener);
    });
}

async function signIn(user, password, modern) {
    const anonymous = sdk.createClient({ baseUrl });
    const flows = await anonymous.loginFlows();
    check(flows.flows.some((flow) => flow.type === "m.login.password"), "the server offers no password sign-in");
    const reply = modern
        ? await anonymous.login("m.login.password", {
              identifier: { type: "m.id.user", user },
              password,
              initial_device_display_name: "matrix-js-sdk check",
          })
        : await anonymous.loginWithPassword(user, password);
    check(reply.access_token && reply.device_id && reply.user_id, "the sign-in answered no token, device or user");
    return sdk.createClient({
        baseUrl,
        accessToken: reply.access_token,
        userId: reply.user_id,
        deviceId: reply.device_id,
    });
}

async function main() {
    step = "sign-in";
    const ivan = await signIn("ivan.petrov_go.lumo.test", "Lumo-2024!", true);
    const pavel = await signIn("pavel.kuznetsov@rf.lumo.test", "a+b&c=d%e", false);
    let wrongPasswordRefused = false;
    try {
        await sdk.createClient({ baseUrl }).loginWithPassword("ivan.petrov_go.lumo.test", "wrong");
    } catch (error) {
        wrongPasswordRefused = error.httpStatus === 403 && error.errcode === "M_FORBIDDEN";
    }
    check(wrongPasswordRefused, "a wrong password was not refused with 403 M_FORBIDDEN");
    const whoami = await ivan.whoami();
    check(whoami.user_id === ivan.getUserId(), "who-am-i names another user");

    step = "room and invite";
    const { room_id: roomId } = await ivan.createRoom({ name: "Проверка клиента", preset: sdk.Preset.PrivateChat });
    await ivan.invite(roomId, pavel.getUserId());
    await pavel.joinRoom(roomId);
    const members = await ivan.getJoinedRoomMembers(roomId);
    check(Object.keys(members.joined).includes(pavel.getUserId()), "the invited user did not join");

    step = "send, edit, react, redact";
    const { event_id: messageId } = await ivan.sendMessage(roomId, { msgtype: "m.text", body: "Привет" });
    const { event_id: editId } = await ivan.sendMessage(roomId, {
        "msgtype": "m.text",
        "body": "* Привет всем",
        "m.new_content": { msgtype: "m.text", body: "Привет всем" },
        "m.relates_to": { rel_type: "m.replace", event_id: messageId },
    });
    const { event_id: reactionId } = await pavel.sendEvent(roomId, "m.reaction", {
        "m.relates_to": { rel_type: "m.annotation", event_id: messageId, key: "👍" },
    });
    const { event_id: mistakeId } = await ivan.sendMessage(roomId, { msgtype: "m.text", body: "не сюда" });
    const { event_id: redactionId } = await ivan.redactEvent(roomId, mistakeId);

    step = "read back by /messages";
    const page = await ivan.createMessagesRequest(roomId, null, 50, sdk.Direction.Backward);
    const byId = new Map(page.chunk.map((event) => [event.event_id, event]));
    for (const id of [messageId, editId, reactionId, mistakeId, redactionId])
        check(byId.has(id), `event ${id} is not in /messages`);
    check(byId.get(messageId).content.body === "Привет", "the message's body changed");
    check(Object.keys(byId.get(mistakeId).content).length === 0, "the redacted message kept its content");
    check(byId.get(reactionId).content["m.relates_to"].key === "👍", "the reaction lost its key");

    step = "the sync loop";
    ivan.startClient({ initialSyncLimit: 50 });
    await waitFor(ivan, sdk.ClientEvent.Sync, (state) => state === "PREPARED", "first sync");
    const room = ivan.getRoom(roomId);
    check(room, "the sync brought no room");
    check(room.name === "Проверка клиента", `the room is named "${room.name}"`);
    const timeline = () => room.getLiveTimeline().getEvents();
    const seen = new Set(timeline().map((event) => event.getId()));
    for (const id of [messageId, editId, reactionId, mistakeId, redactionId])
        check(seen.has(id), `event ${id} is not in the synced timeline`);
    check(room.findEventById(mistakeId).isRedacted(), "the redacted message is not redacted in the timeline");
    // A message that arrives while the loop runs.
    const live = waitFor(
        ivan,
        sdk.RoomEvent.Timeline,
        (event) => event.getRoomId() === roomId && event.getContent().body === "Вижу",
        "live message",
    );
    await pavel.sendMessage(roomId, { msgtype: "m.text", body: "Вижу" });
    await live;

    step = "media";
    const bytes = Buffer.from("Файл для проверки\n", "utf8");
    const { content_uri: uri } = await ivan.uploadContent(bytes, { name: "check.txt", type: "text/plain" });
    check(uri.startsWith("mxc://"), `the upload answered "${uri}"`);
    for (const authenticated of [true, false]) {
        const url = ivan.mxcUrlToHttp(uri, undefined, undefined, undefined, false, true, authenticated);
        const response = await fetch(url, {
            headers: authenticated ? { Authorization: `Bearer ${ivan.getAccessToken()}` } : {},
        });
        check(response.ok, `the download ${url} answered ${response.status}`);
        const got = Buffer.from(await response.arrayBuffer());
        check(got.equals(bytes), `the download ${url} gave other bytes`);
    }
    ivan.stopClient();

    step = "definitions";
    const recorded = await (await fetch(`${baseUrl}/_stand/homeserver/violations`)).json();
    check(!recorded.specError, `the stand has no definitions: ${recorded.specError}`);
    if (recorded.violations.length > 0) {
        console.error(JSON.stringify(recorded.violations, null, 2));
        throw new Error(`${recorded.violations.length} exchange(s) outside the definitions`);
    }
    console.log("matrix-js-sdk flow passed: sign-in, room, invite, send, edit, react, redact, /messages, sync, media");
}

main().then(
    () => process.exit(0),
    (error) => {
        console.error(`matrix-js-sdk flow failed: ${error.stack || error}`);
        process.exit(1);
    },
);
