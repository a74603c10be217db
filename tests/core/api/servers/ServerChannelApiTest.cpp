// The server and channel areas against the local service: every operation's method, path,
// query, body and backend as the service's journal saw them; the answer rules that belong to the
// endpoints (required parts, fill-ins, tolerated empties); the two-step operations; raw
// failures; time-outs; odd ids in paths; and the usable-emoji provider.

#include "support/DevServiceFixture.h"
#include "support/RequestJournal.h"
#include "support/SignedInApi.h"
#include "support/TaskRunner.h"

#include "core/api/ApiPath.h"
#include "core/api/SelectedCsUrl.h"
#include "core/api/real/RealApiClient.h"
#include "core/api/real/RealChannelApi.h"
#include "core/api/real/RealServerApi.h"
#include "core/diagnostics/ClientErrorReport.h"
#include "core/diagnostics/StackTrace.h"
#include "devservice/world/ServerData.h"

#include <QTest>
#include <QTimer>

using namespace ch;
using namespace ch::test;
using devservice::Reply;

namespace {

// Ids of the demo world that the operations are called with.
struct Ids {
    // init() fills these from the freshly built world before each test. The static table of
    // requests therefore holds placeholders or takes an Ids argument, because no real id is known
    // when the table is built.
    QString sid;   // the selected server (Corvid Commons)
    QString cid;   // its "general"
    QString vid;   // its voice channel "Lounge"
    QString uid;   // the demo user
    // Handed to operations as an explicit base URL, so that a request can be seen to leave the
    // selected server aside.
    QString cs2;   // the other server's base URL
};

using Operation = std::function<QCoro::Task<void>(ServerApi&, ChannelApi&, const Ids&)>;

// One row of the request table: a call to make, and the single journal entry that it has to
// produce. The checks in requests() read every field after `run` as an expectation.
struct RequestCase {
    // Becomes the QTest row tag, so a failing request is reported under this text. Variants of one
    // operation add what differs after a comma.
    const char* name;
    // The operations answer with many different types. Each lambda wraps its call in
    // withoutValue(), which gives them the one signature that a single std::function type can
    // hold.
    Operation run;
    // Translated by listenerOf() into the name that the journal uses for the listener that took
    // the request.
    const char* backend;  // "global", "cs" (the selected server) or "cs2"
    QByteArray method;
    // fill() puts the ids in just before the comparison. Made-up ids such as cat1 or r1 are
    // written out directly, since the path is checked and not whether the object exists.
    QString path;  // with {sid}, {cid}, {vid}, {uid}
    // Empty in every row, so comparing it proves that these operations append no query string.
    QString query;
    // Compared byte for byte, so the order of the JSON keys is part of the expectation, and a key
    // that should have been left out shows up as a failure. An empty value means that no body was
    // sent.
    QByteArray body;  // exact; "*multipart <file name>" checks a JPEG form instead
};

// Takes the text by value because QString::replace() changes its object in place and returns a
// reference to it, which is what lets the calls chain. With sid "s1", "/api/v1/servers/{sid}/bans"
// becomes "/api/v1/servers/s1/bans". A text without placeholders comes back unchanged.
QString fill(QString text, const Ids& ids)
{
    return text.replace(QLatin1String("{sid}"), ids.sid)
        .replace(QLatin1String("{cid}"), ids.cid)
        .replace(QLatin1String("{vid}"), ids.vid)
        .replace(QLatin1String("{uid}"), ids.uid);
}

// The one override used for the exact JSON body, for the version clash and for the save that is
// read back. Every call builds an equal value, and the read-back test relies on that when it
// compares the stored list with a new one.
ChannelOverride roleOverride()
{
    return ChannelOverride(QStringLiteral("role"), QStringLiteral("r1"), 1024, 2048);
}

// The position in this list is the row's identity: requests_data() hands out indexes and
// requests() looks the row up again. The returned reference stays good for the whole run because
// the list is a function-local static.
const QList<RequestCase>& requestCases()
{
    using S = ServerApi;
    using C = ChannelApi;
    // Built once, on the first call. The lambdas capture nothing and get the ids as an argument,
    // because the table outlives each test's service. Where argument and expected body differ, the
    // row pins a rule: a role given together with clearAutoRole sends null, an upload token asked
    // for with image/gif requests image/png, and both createEmoji rows send animated as false
    // although their second argument differs.
    static const QList<RequestCase> cases{
        // --- ServerApi: reading
        {"getServers", [](S& s, C&, const Ids&) { return withoutValue(s.getServers()); },
         "global", "GET", "/api/v1/community-servers", "", ""},
        {"lookupServer", [](S& s, C&, const Ids&) { return withoutValue(s.lookupServer("corvid-commons")); },
         "global", "GET", "/api/v1/servers/lookup/corvid-commons", "", ""},
        {"getInvitePreview", [](S& s, C&, const Ids&) { return withoutValue(s.getInvitePreview("Code42")); },
         "cs", "GET", "/api/v1/invites/Code42", "", ""},
        {"resolveInvite", [](S& s, C&, const Ids&) { return withoutValue(s.resolveInvite("Code42")); },
         "global", "GET", "/api/v1/invites/Code42", "", ""},
        {"getMyPermissions", [](S& s, C&, const Ids& i) { return withoutValue(s.getMyPermissions(i.sid)); },
         "cs", "GET", "/api/v1/servers/{sid}", "", ""},
        {"getMyRoles", [](S& s, C&, const Ids&) { return withoutValue(s.getMyRoles()); },
         "cs", "GET", "/api/v1/me/roles", "", ""},
        {"getMembers", [](S& s, C&, const Ids& i) { return withoutValue(s.getMembers(i.sid)); },
         "cs", "GET", "/api/v1/servers/{sid}/members", "", ""},
        {"getRoles", [](S& s, C&, const Ids& i) { return withoutValue(s.getRoles(i.sid)); },
         "cs", "GET", "/api/v1/servers/{sid}/roles", "", ""},
        {"getCategories", [](S& s, C&, const Ids& i) { return withoutValue(s.getCategories(i.sid)); },
         "cs", "GET", "/api/v1/servers/{sid}/categories", "", ""},
        {"listBans", [](S& s, C&, const Ids& i) { return withoutValue(s.listBans(i.sid)); },
         "cs", "GET", "/api/v1/servers/{sid}/bans", "", ""},
        {"listEmojis", [](S& s, C&, const Ids& i) { return withoutValue(s.listEmojis(i.sid)); },
         "cs", "GET", "/api/v1/servers/{sid}/emojis", "", ""},
        {"meUsableEmojis", [](S& s, C&, const Ids&) { return withoutValue(s.meUsableEmojis()); },
         "cs", "GET", "/api/v1/me/usable-emojis", "", ""},
        {"getMentionPermissions", [](S& s, C&, const Ids& i) { return withoutValue(s.getMentionPermissions(i.sid)); },
         "cs", "GET", "/api/v1/servers/{sid}/mention-permissions", "", ""},
        {"getMentionPermissionsSelf", [](S& s, C&, const Ids& i) { return withoutValue(s.getMentionPermissionsSelf(i.sid)); },
         "cs", "GET", "/api/v1/servers/{sid}/mention-permissions/self", "", ""},
        {"getMemberAvatarUrls", [](S& s, C&, const Ids& i) { return withoutValue(s.getMemberAvatarUrls(i.sid, i.uid)); },
         "cs", "GET", "/api/v1/servers/{sid}/members/{uid}/avatar", "", ""},

        // --- ServerApi: servers
        {"createInvite, neither", [](S& s, C&, const Ids& i) { return withoutValue(s.createInvite(i.sid, {}, {})); },
         "cs", "POST", "/api/v1/servers/{sid}/invites", "", "{}"},
        {"createInvite, both", [](S& s, C&, const Ids& i) { return withoutValue(s.createInvite(i.sid, 3600, 5)); },
         "cs", "POST", "/api/v1/servers/{sid}/invites", "", "{\"max_uses\":5,\"expires_in_seconds\":3600}"},
        {"createInvite, expiry only", [](S& s, C&, const Ids& i) { return withoutValue(s.createInvite(i.sid, 1800, {})); },
         "cs", "POST", "/api/v1/servers/{sid}/invites", "", "{\"expires_in_seconds\":1800}"},
        {"updateServer, nothing", [](S& s, C&, const Ids& i) { return withoutValue(s.updateServer(i.sid, {})); },
         "cs", "PATCH", "/api/v1/servers/{sid}", "", "{}"},
        {"updateServer, everything",
         [](S& s, C&, const Ids& i) {
             // The empty description and the false flag are values that were set, so they must
             // appear in the body. Fields left unset are omitted, as the row before shows with its
             // bare {}. Testing for "empty" or "false" in place of "unset" would make it
             // impossible to clear a description or switch voice messages off.
             return withoutValue(s.updateServer(i.sid, {.name = "Rook", .description = "", .joinMode = "invite_only",
                                                .maxUploadBytes = 1048576,
                                                .allowedMimeCategories = QStringList{"image", "video"},
                                                .allowVoiceMessages = false, .autoRoleId = "r1"}));
         },
         "cs", "PATCH", "/api/v1/servers/{sid}", "",
         "{\"name\":\"Rook\",\"description\":\"\",\"join_mode\":\"invite_only\",\"max_upload_bytes\":1048576,"
         "\"allowed_mime_categories\":[\"image\",\"video\"],\"allow_voice_messages\":false,\"auto_role_id\":\"r1\"}"},
        {"updateServer, clear wins over a role",
         [](S& s, C&, const Ids& i) { return withoutValue(s.updateServer(i.sid, {.autoRoleId = "r1", .clearAutoRole = true})); },
         "cs", "PATCH", "/api/v1/servers/{sid}", "", "{\"auto_role_id\":null}"},
        {"updateServer, empty category list",
         [](S& s, C&, const Ids& i) { return withoutValue(s.updateServer(i.sid, {.allowedMimeCategories = QStringList{}})); },
         "cs", "PATCH", "/api/v1/servers/{sid}", "", "{\"allowed_mime_categories\":[]}"},
        {"createGuild, empty description", [](S& s, C&, const Ids&) { return withoutValue(s.createGuild("Nest", QString())); },
         "global", "POST", "/api/v1/community-servers", "", "{\"name\":\"Nest\"}"},
        {"createGuild, description", [](S& s, C&, const Ids&) { return withoutValue(s.createGuild("Nest", "Twigs")); },
         "global", "POST", "/api/v1/community-servers", "", "{\"name\":\"Nest\",\"description\":\"Twigs\"}"},
        {"deleteServer", [](S& s, C&, const Ids& i) { return withoutValue(s.deleteServer(i.sid)); },
         "global", "DELETE", "/api/v1/community-servers/{sid}", "", ""},
        {"uploadServerIcon", [](S& s, C&, const Ids& i) { return withoutValue(s.uploadServerIcon(i.sid, "\xff\xd8jpeg")); },
         "global", "POST", "/api/v1/me/servers/{sid}/icon", "", "*multipart icon.jpg"},
        {"joinByServerId, no code", [](S& s, C&, const Ids& i) { return withoutValue(s.joinByServerId(i.sid, {})); },
         "global", "POST", "/api/v1/servers/by-id/{sid}/join", "", ""},
        {"joinByServerId, code", [](S& s, C&, const Ids& i) { return withoutValue(s.joinByServerId(i.sid, "Code42")); },
         "global", "POST", "/api/v1/servers/by-id/{sid}/join", "", "{\"invite_code\":\"Code42\"}"},
        {"importDiscordServer", [](S& s, C&, const Ids&) { return withoutValue(s.importDiscordServer("https://discord.new/abCD12")); },
         "global", "POST", "/api/v1/servers/import-discord", "", "{\"template_url\":\"https://discord.new/abCD12\"}"},

        // --- ServerApi: categories and channel order
        {"createCategory", [](S& s, C&, const Ids& i) { return withoutValue(s.createCategory(i.sid, "Talk", 2)); },
         "cs", "POST", "/api/v1/servers/{sid}/categories", "", "{\"name\":\"Talk\",\"position\":2}"},
        {"updateCategory, name", [](S& s, C&, const Ids&) { return withoutValue(s.updateCategory("cat1", {.name = "Chat"})); },
         "cs", "PATCH", "/api/v1/categories/cat1", "", "{\"name\":\"Chat\"}"},
        {"updateCategory, position", [](S& s, C&, const Ids&) { return withoutValue(s.updateCategory("cat1", {.position = 4})); },
         "cs", "PATCH", "/api/v1/categories/cat1", "", "{\"position\":4}"},
        {"updateCategory, neither", [](S& s, C&, const Ids&) { return withoutValue(s.updateCategory("cat1", {})); },
         "cs", "PATCH", "/api/v1/categories/cat1", "", "{}"},
        {"deleteCategory", [](S& s, C&, const Ids&) { return withoutValue(s.deleteCategory("cat1")); },
         "cs", "DELETE", "/api/v1/categories/cat1", "", ""},
        {"updateChannelPositions",
         [](S& s, C&, const Ids& i) {
             // The first entry has no category, and its object must lack the category_id key
             // altogether rather than carry null. The second entry has one, and the key then comes
             // last. The numbers 0, 1 and 1, 2 differ within each entry so that swapping the two
             // positions would be noticed.
             return withoutValue(s.updateChannelPositions(i.sid, {{std::nullopt, "c1", 0, 1}, {QString("cat1"), "c2", 1, 2}}));
         },
         "cs", "PATCH", "/api/v1/servers/{sid}/channels/positions", "",
         "[{\"channel_id\":\"c1\",\"position\":0,\"top_level_position\":1},"
         "{\"channel_id\":\"c2\",\"position\":1,\"top_level_position\":2,\"category_id\":\"cat1\"}]"},

        // --- ServerApi: roles
        {"createRole", [](S& s, C&, const Ids& i) { return withoutValue(s.createRole(i.sid, "Mods")); },
         "cs", "POST", "/api/v1/servers/{sid}/roles", "", "{\"name\":\"Mods\",\"color\":0,\"permissions\":0}"},
        {"updateRole, permissions only", [](S& s, C&, const Ids&) { return withoutValue(s.updateRole("r1", 274877906944)); },
         "cs", "PATCH", "/api/v1/roles/r1", "", "{\"permissions\":274877906944}"},
        {"updateRole, everything",
         [](S& s, C&, const Ids&) { return withoutValue(s.updateRole("r1", 8, {.color = 0xFF0000, .mentionable = true, .name = "Mod"})); },
         "cs", "PATCH", "/api/v1/roles/r1", "", "{\"name\":\"Mod\",\"color\":16711680,\"mentionable\":true,\"permissions\":8}"},
        {"deleteRole", [](S& s, C&, const Ids&) { return withoutValue(s.deleteRole("r1")); },
         "cs", "DELETE", "/api/v1/roles/r1", "", ""},
        {"updateRolePositions", [](S& s, C&, const Ids& i) { return withoutValue(s.updateRolePositions(i.sid, {{2, "r1"}, {1, "r2"}})); },
         "cs", "PATCH", "/api/v1/servers/{sid}/roles/positions", "",
         "[{\"role_id\":\"r1\",\"position\":2},{\"role_id\":\"r2\",\"position\":1}]"},
        {"assignRole", [](S& s, C&, const Ids& i) { return withoutValue(s.assignRole(i.sid, i.uid, "r1")); },
         "cs", "PUT", "/api/v1/servers/{sid}/members/{uid}/roles/r1", "", ""},

        // --- ServerApi: custom emoji
        {"emojiUploadToken", [](S& s, C&, const Ids& i) { return withoutValue(s.emojiUploadToken(i.sid, "image/gif", 1234)); },
         "cs", "POST", "/api/v1/servers/{sid}/emojis/upload-token", "", "{\"content_type\":\"image/png\",\"size_bytes\":1234}"},
        {"createEmoji", [](S& s, C&, const Ids& i) { return withoutValue(s.createEmoji(i.sid, true, "corvid", false, "k1")); },
         "cs", "POST", "/api/v1/servers/{sid}/emojis", "", "{\"name\":\"corvid\",\"staging_key\":\"k1\",\"animated\":false}"},
        {"createEmoji, cut-out", [](S& s, C&, const Ids& i) { return withoutValue(s.createEmoji(i.sid, false, "corvid", true, "k1")); },
         "cs", "POST", "/api/v1/servers/{sid}/emojis", "",
         "{\"name\":\"corvid\",\"staging_key\":\"k1\",\"animated\":false,\"remove_background\":true}"},
        {"acceptEmoji", [](S& s, C&, const Ids& i) { return withoutValue(s.acceptEmoji(i.sid, "e1")); },
         "cs", "POST", "/api/v1/servers/{sid}/emojis/e1/accept", "", ""},
        {"deleteEmoji", [](S& s, C&, const Ids& i) { return withoutValue(s.deleteEmoji(i.sid, "e1")); },
         "cs", "DELETE", "/api/v1/servers/{sid}/emojis/e1", "", ""},

        // --- ServerApi: mention rules, bans, kicks, the own profile
        {"putMentionPermissions",
         [](S& s, C&, const Ids& i) {
             // An absent role id and an empty role list are treated differently: the "everyone"
             // target drops role_id from its object, while its actor_role_ids is still sent as [].
             return withoutValue(s.putMentionPermissions(
                 i.sid, {MentionPermissionTargetRef(MentionPermissionTarget("role", QString("r1"), MentionMode::roles, {"r2"})),
                         MentionPermissionTargetRef(MentionPermissionTarget("everyone", std::nullopt, MentionMode::admins, {}))}));
         },
         "cs", "PUT", "/api/v1/servers/{sid}/mention-permissions", "",
         "{\"targets\":[{\"kind\":\"role\",\"role_id\":\"r1\",\"mode\":\"roles\",\"actor_role_ids\":[\"r2\"]},"
         "{\"kind\":\"everyone\",\"mode\":\"admins\",\"actor_role_ids\":[]}]}"},
        {"banMember", [](S& s, C&, const Ids& i) { return withoutValue(s.banMember(i.sid, "u2")); },
         "cs", "POST", "/api/v1/servers/{sid}/bans/u2", "", ""},
        {"unbanMember", [](S& s, C&, const Ids& i) { return withoutValue(s.unbanMember(i.sid, "u2")); },
         "cs", "DELETE", "/api/v1/servers/{sid}/bans/u2", "", ""},
        {"kickMember", [](S& s, C&, const Ids& i) { return withoutValue(s.kickMember(i.sid, "u2")); },
         "cs", "DELETE", "/api/v1/servers/{sid}/members/u2", "", ""},
        {"setMemberProfile", [](S& s, C&, const Ids& i) { return withoutValue(s.setMemberProfile(i.sid, "Corvus")); },
         "cs", "PUT", "/api/v1/servers/{sid}/members/me/profile", "", "{\"display_name\":\"Corvus\",\"avatar_hash\":null}"},
        {"clearMemberProfile", [](S& s, C&, const Ids& i) { return withoutValue(s.clearMemberProfile(i.sid)); },
         "cs", "DELETE", "/api/v1/servers/{sid}/members/me/profile", "", ""},
        {"clearMemberAvatar", [](S& s, C&, const Ids& i) { return withoutValue(s.clearMemberAvatar(i.sid)); },
         "cs", "DELETE", "/api/v1/servers/{sid}/members/me/avatar", "", ""},
        {"uploadMemberAvatar", [](S& s, C&, const Ids& i) { return withoutValue(s.uploadMemberAvatar(i.sid, "\xff\xd8jpeg")); },
         "cs", "POST", "/api/v1/servers/{sid}/members/me/avatar", "", "*multipart avatar.jpg"},

        // --- ChannelApi
        {"getChannels", [](S&, C& c, const Ids& i) { return withoutValue(c.getChannels(i.sid)); },
         "cs", "GET", "/api/v1/servers/{sid}/channels", "", ""},
        {"getAllUnreadCounts, another server", [](S&, C& c, const Ids& i) { return withoutValue(c.getAllUnreadCounts(i.cs2)); },
         "cs2", "GET", "/api/v1/channels/unread", "", ""},
        {"getOverrides", [](S&, C& c, const Ids& i) { return withoutValue(c.getOverrides(i.cid)); },
         "cs", "GET", "/api/v1/channels/{cid}/overrides", "", ""},
        {"getCategoryOverrides", [](S&, C& c, const Ids&) { return withoutValue(c.getCategoryOverrides("cat1")); },
         "cs", "GET", "/api/v1/categories/cat1/overrides", "", ""},
        {"updateChannel, nothing", [](S&, C& c, const Ids& i) { return withoutValue(c.updateChannel(i.cid, {})); },
         "cs", "PATCH", "/api/v1/channels/{cid}", "", "{}"},
        {"updateChannel, voice-message override only",
         [](S&, C& c, const Ids& i) { return withoutValue(c.updateChannel(i.cid, {.allowVoiceMessagesOverride = false})); },
         "cs", "PATCH", "/api/v1/channels/{cid}", "", "{\"allow_voice_messages_override\":false}"},
        {"updateChannel, everything",
         [](S&, C& c, const Ids& i) {
             // A limit of 0, an empty topic and voiceDtx set to false are set values and have to
             // reach the wire. Compare the row that sets nothing and expects {}.
             return withoutValue(c.updateChannel(i.vid, {.name = "Hall", .topic = "", .userLimit = 0, .voiceBitrateKbps = 96,
                                                 .voiceStereo = true, .voiceDtx = false, .voiceRed = true,
                                                 .allowVoiceMessagesOverride = true}));
         },
         "cs", "PATCH", "/api/v1/channels/{vid}", "",
         "{\"name\":\"Hall\",\"topic\":\"\",\"user_limit\":0,\"voice_bitrate_kbps\":96,\"voice_stereo\":true,"
         "\"voice_dtx\":false,\"voice_red\":true,\"allow_voice_messages_override\":true}"},
        {"voiceToken", [](S&, C& c, const Ids& i) { return withoutValue(c.voiceToken(i.sid, i.vid)); },
         "cs", "GET", "/api/v1/servers/{sid}/channels/{vid}/voice/token", "", ""},
        {"createChannel, plain", [](S&, C& c, const Ids& i) { return withoutValue(c.createChannel(i.sid, {}, "news", ChannelType::announcement)); },
         "cs", "POST", "/api/v1/servers/{sid}/channels", "", "{\"name\":\"news\",\"type\":\"announcement\",\"user_limit\":0}"},
        {"createChannel, in a category with a limit",
         [](S&, C& c, const Ids& i) { return withoutValue(c.createChannel(i.sid, QString("cat1"), "Den", ChannelType::voice, 5)); },
         "cs", "POST", "/api/v1/servers/{sid}/channels", "",
         "{\"name\":\"Den\",\"type\":\"voice\",\"user_limit\":5,\"category_id\":\"cat1\"}"},
        {"createChannel, separator",
         [](S&, C& c, const Ids& i) { return withoutValue(c.createChannel(i.sid, {}, "----", ChannelType::separator)); },
         "cs", "POST", "/api/v1/servers/{sid}/channels", "", "{\"name\":\"----\",\"type\":\"separator\",\"user_limit\":0}"},
        {"deleteChannel", [](S&, C& c, const Ids& i) { return withoutValue(c.deleteChannel(i.cid)); },
         "cs", "DELETE", "/api/v1/channels/{cid}", "", ""},
        {"updateOverrides", [](S&, C& c, const Ids& i) { return withoutValue(c.updateOverrides(i.cid, {roleOverride()}, 3)); },
         "cs", "PUT", "/api/v1/channels/{cid}/overrides", "",
         "{\"permissions_version\":3,\"overrides\":[{\"subject_type\":\"role\",\"subject_id\":\"r1\",\"allow\":1024,\"deny\":2048}]}"},
        {"updateCategoryOverrides", [](S&, C& c, const Ids&) { return withoutValue(c.updateCategoryOverrides("cat1", {})); },
         "cs", "PUT", "/api/v1/categories/cat1/overrides", "", "{\"overrides\":[]}"},
        {"voiceMove", [](S&, C& c, const Ids& i) { return withoutValue(c.voiceMove(i.sid, i.vid, "v2", "u2")); },
         "cs", "POST", "/api/v1/servers/{sid}/channels/{vid}/voice/move", "", "{\"user_id\":\"u2\",\"target_channel_id\":\"v2\"}"},
        {"voiceMute", [](S&, C& c, const Ids& i) { return withoutValue(c.voiceMute(i.sid, i.vid, true, "u2")); },
         "cs", "POST", "/api/v1/servers/{sid}/channels/{vid}/voice/mute", "", "{\"user_id\":\"u2\",\"muted\":true}"},
        {"voiceDeafen", [](S&, C& c, const Ids& i) { return withoutValue(c.voiceDeafen(i.sid, i.vid, false, "u2")); },
         "cs", "POST", "/api/v1/servers/{sid}/channels/{vid}/voice/deafen", "", "{\"user_id\":\"u2\",\"deafened\":false}"},
        {"voiceDisconnect", [](S&, C& c, const Ids& i) { return withoutValue(c.voiceDisconnect(i.sid, i.vid, "u2")); },
         "cs", "POST", "/api/v1/servers/{sid}/channels/{vid}/voice/disconnect", "", "{\"user_id\":\"u2\"}"},
    };
    return cases;
}

// Records the time-outs and extra values of every request on the client it is added to.
class OptionsRecorder final : public Interceptor {
public:
    // In the order in which the requests passed. Tests read it after the calls have finished, so
    // the test keeps its own shared pointer to the recorder.
    QList<HttpRequest> seen;
    // Hands the request on unchanged as the next step, so adding the recorder does not alter what
    // is sent. The parameter is taken by value and thus lives in the coroutine itself.
    QCoro::Task<RequestStep> onRequest(HttpRequest request) override
    {
        // The copy has to be taken before the next line moves the request away; afterwards its
        // contents could no longer be relied on.
        seen.append(request);
        co_return std::move(request);
    }
};

} // namespace

// QTest runs the private slots of this class, with init() before and cleanup() after every test
// function and every data row, so each row has its own service, world and journal. Tests arrange
// state directly in the service's world, call the client's API through finish() or runToEnd(), and
// then check both the outcome and the journal. Slots ending in _data supply the rows for the slot
// of the same name.
class ServerChannelApiTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DevServiceFixture> service;
    // Built on the service and holding the session, the API client and the provider container with
    // the server selection. It has to go before the service does.
    std::unique_ptr<SignedInApi> client;
    // Tests change its access token to act as another user with the same API client.
    std::shared_ptr<FakeSession> session;  // the client's
    // A second owner next to the client, which is why cleanup() lets go of it explicitly.
    std::shared_ptr<RealApiClient> api;    // the client's
    Ids ids;
    // What setClientErrorHandler() returned in init(). The handler is global to the process, so it
    // has to be put back after each test.
    ClientErrorHandler previousReporter;

    // A reference into the live world: setting joinMode or ownerUserId through it changes how the
    // service answers from then on. The world must hold at least one server.
    devservice::CommunityServer& commons() { return service->world().servers().front(); }
    // The second server of the world, used wherever a request has to go somewhere other than the
    // selected server. It needs a world with two servers or more.
    devservice::CommunityServer& rookery() { return *std::next(service->world().servers().begin()); }

    void select(const QString& url) { client->select(url); }
    void selectNone() { client->selectNone(); }

    // Answers the next request to `path` (a pattern) on any listener with `reply`.
    void script(const QByteArray& method, const QString& path, Reply reply, int delayMs = 0)
    {
        // The pattern may hold placeholders such as :id, so a script need not know the ids of the
        // world. delayMs holds the answer back and leaves a test time to act while the request is
        // under way.
        scriptAnswer(*service, method, path, std::move(reply), {}, delayMs);
    }

    // The journal names a community server's listener by its server id, while the table speaks of
    // backends by role. Being const, this method cannot call rookery() and finds the second server
    // itself.
    QString listenerOf(const QString& backend) const
    {
        if (backend == QLatin1String("global"))
            return QStringLiteral("global");
        // Every word other than "global" and "cs" falls through to the second server, so a
        // mistyped backend in a row shows up as a comparison with that server's id.
        return backend == QLatin1String("cs") ? ids.sid : std::next(service->world().servers().begin())->serverId;
    }

private slots:
    // The order matters: the service must run before a client can sign in to it, the ids come from
    // its world, and the journal is emptied last.
    void init()
    {
        service = std::make_unique<DevServiceFixture>();
        client = std::make_unique<SignedInApi>(*service);
        // Shortcuts to what the client already holds, not separate objects, so a new token set on
        // this session is the one the API client works with.
        session = client->session;
        api = client->api;

        ids.sid = commons().serverId;
        // The loop has no break, so the last match wins if a world holds several voice channels.
        // The service keeps a channel's type as text, unlike the client's ChannelType.
        for (const auto& channel : commons().channels) {
            if (channel.name == QLatin1String("general"))
                ids.cid = channel.channelId;
            if (channel.type == QLatin1String("voice"))
                ids.vid = channel.channelId;
        }
        ids.uid = service->demoUser()->userId;
        ids.cs2 = rookery().csUrl;
        // Operations on the selected server take their base URL from this selection. Tests that
        // need another one, or none, change it themselves.
        select(commons().csUrl);
        // Tests compare the exact number of journal entries, so whatever the set-up sent must not
        // be counted.
        service->control().clearJournal();
        // Refusals are expected here: keep the error reporter quiet.
        previousReporter = setClientErrorHandler([](const ReportedError&) {});
    }

    // Takes things down in the reverse order of init(): first the extra references to the client's
    // parts, then the client, then the service that it talks to. QTest calls this after a failed
    // test as well.
    void cleanup()
    {
        // One test installs a handler that refers to a local counter of its own. That counter is
        // gone once the test returns, so the handler must not stay in place.
        setClientErrorHandler(previousReporter);
        api.reset();
        session.reset();
        client.reset();
        service.reset();
    }

    // --- What goes on the wire -------------------------------------------------------------------

    void requests_data()
    {
        // A row holds a std::function and is awkward to pass through QTest's data table, so only
        // its index travels.
        QTest::addColumn<int>("index");
        for (int i = 0; i < requestCases().size(); ++i)
            QTest::newRow(requestCases().at(i).name) << i;
    }

    // Runs one operation and expects exactly one request from it. Operations that need two steps,
    // such as leaveServer() and getServerPreviewByToken(), are not in the table and have tests of
    // their own.
    void requests()
    {
        QFETCH(int, index);
        const RequestCase& row = requestCases().at(index);
        // Kept in locals because the operation gets references to them, and they must live until
        // finish() has driven its task to the end.
        auto servers = api->servers();
        auto channels = api->channels();
        // Many rows name objects that were made up for the test, so a refusal is an expected
        // outcome. The returned exception is dropped and the journal alone decides.
        finish(row.run(*servers, *channels, ids));  // the answer does not matter here

        const auto journal = service->control().journal();
        // Comes before first(): QCOMPARE leaves the test when it fails, so an empty journal is
        // reported here and never reaches the call that needs an entry.
        QCOMPARE(journal.size(), 1);
        const devservice::JournalEntry& entry = journal.first();
        QCOMPARE(entry.listener, listenerOf(QString::fromLatin1(row.backend)));
        QCOMPARE(entry.method, row.method);
        // Compared as the service received it, with the escapes still in place; the test of odd
        // ids builds on the same property.
        QCOMPARE(entry.path, fill(row.path, ids));
        QCOMPARE(entry.query, row.query);
        // Holds for every row, including the plain reads and the invite lookups: each request
        // carries the user's token.
        QVERIFY(entry.bearer);
        // A multipart body contains a boundary that the table cannot state in advance, so these
        // rows check its parts instead of the whole. The form field is called "file" in both
        // uploads, and the file name comes from the row.
        if (row.body.startsWith("*multipart ")) {
            QVERIFY(entry.header("Content-Type").startsWith("multipart/form-data"));
            // The marker "*multipart " is 11 characters long, so mid(11) of "*multipart icon.jpg"
            // yields "icon.jpg".
            QVERIFY(entry.body.contains("name=\"file\"; filename=\"" + row.body.mid(11) + "\""));
            QVERIFY(entry.body.contains("image/jpeg"));
            // The same bytes that the rows pass in, which proves that the image is sent as it is
            // and not as text. The escape \xd8 ends at the j, since that is no hex digit.
            QVERIFY(entry.body.contains("\xff\xd8jpeg"));
        } else {
            QCOMPARE(entry.body, row.body);
            // A request without a body makes no claim about its content type, so the header is
            // checked just for rows that send JSON.
            if (!row.body.isEmpty())
                QVERIFY(entry.header("Content-Type").startsWith("application/json"));
        }
    }

    // Ids from servers, gateways and links stay one path segment, whatever they hold.
    void oddIdsStayOneSegment_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("encoded");
        // Dots need no escaping in a path, but the slashes do. Left alone they would turn one id
        // into several segments and let it climb out of the intended path.
        QTest::newRow("slash and dots") << "../../admin" << "..%2F..%2Fadmin";
        // Unescaped, the question mark would begin the query and the hash sign the fragment, and
        // the request would go to the path of "a" alone.
        QTest::newRow("query and fragment") << "a?b=1#c" << "a%3Fb%3D1%23c";
        // The percent sign itself becomes %25. If it were passed through, the characters after it
        // could be read as an escape that the id never contained.
        QTest::newRow("percent and space") << "50% off" << "50%25%20off";
        // Escaping works on the UTF-8 bytes: the one character U+00E4 is the two bytes C3 and A4,
        // hence two escapes.
        QTest::newRow("non-ASCII") << QStringLiteral("r\u00e4um") << "r%C3%A4um";
    }

    // Covers an id at the end of a path, two ids in one path, and a path on the global service.
    // The ids belong to nothing in the world, so the answers are ignored and the journal is
    // checked.
    void oddIdsStayOneSegment()
    {
        QFETCH(QString, id);
        QFETCH(QString, encoded);
        auto servers = api->servers();
        auto channels = api->channels();
        finish(channels->deleteChannel(id));
        // The id stands in for both the member and the role, so that each of the two segments is
        // seen to be escaped.
        finish(servers->assignRole(ids.sid, id, id));
        runToEnd(servers->lookupServer(id));
        const auto journal = service->control().journal();
        QCOMPARE(journal.size(), 3);
        QCOMPARE(journal[0].path, QStringLiteral("/api/v1/channels/") + encoded);
        // The ids must go in through the single arg() call with two arguments, which replaces all
        // markers in one pass. With chained calls, the "%2" inside an encoded id such as
        // "..%2F..%2Fadmin" would itself be taken for a marker and be replaced.
        QCOMPARE(journal[1].path, QStringLiteral("/api/v1/servers/%1/members/%2/roles/%2").arg(ids.sid, encoded));
        QCOMPARE(journal[2].path, QStringLiteral("/api/v1/servers/lookup/") + encoded);
    }

    void emptyIdIsRefusedBeforeSending()
    {
        // An empty id would leave a path that ends in a slash and names no channel. The error
        // arrives as its own type, and the empty journal shows that it was raised before anything
        // went out.
        QVERIFY(errorAs<InvalidPathSegment>(finish(api->channels()->deleteChannel(QString()))));
        QVERIFY(service->control().journal().isEmpty());
    }

    // --- Backends ----------------------------------------------------------------------------------

    void previewByHandleGoesToTheLookedUpServer_data()
    {
        // Both rows expect the same two requests, which is the point: the selection must have no
        // influence on where the preview is asked for.
        QTest::addColumn<QString>("selected");  // "other" or "none"
        QTest::newRow("another server selected") << "other";
        QTest::newRow("no server selected") << "none";
    }

    // The handle belongs to the second server while the first one is selected, or none is. The
    // lookup on the global service says where that server lives, and the preview then goes there.
    void previewByHandleGoesToTheLookedUpServer()
    {
        QFETCH(QString, selected);
        if (selected == QLatin1String("none"))
            selectNone();
        else
            select(commons().csUrl);
        const auto outcome = runToEnd(api->servers()->getServerPreviewByToken(rookery().handle));
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        QCOMPARE(outcome.value->serverId(), rookery().serverId);
        QCOMPARE(outcome.value->serverName(), rookery().name);

        const auto journal = service->control().journal();
        // Checked before the entries are indexed. One lookup and one preview are expected, in that
        // order, as the second needs what the first returned.
        QCOMPARE(journal.size(), 2);
        QCOMPARE(journal[0].listener, QStringLiteral("global"));
        QCOMPARE(journal[0].path, QStringLiteral("/api/v1/servers/lookup/") + rookery().handle);
        QCOMPARE(journal[1].listener, rookery().serverId);
        QCOMPARE(journal[1].path, QStringLiteral("/api/v1/servers/%1/preview").arg(rookery().serverId));
        QVERIFY(journal[1].query.startsWith(QLatin1String("grant=")));
        // "grant=" alone is 6 characters long, so more than 6 means that the grant has a value.
        QVERIFY(journal[1].query.size() > 6);
    }

    // An unknown handle ends the operation with the lookup's own 404. The single journal entry
    // shows that no preview request followed.
    void previewByHandleStopsWhenTheLookupFails()
    {
        const auto outcome = runToEnd(api->servers()->getServerPreviewByToken(QStringLiteral("nobody-has-this")));
        const auto error = outcome.errorAs<ApiError>();
        // An ApiError wraps one of several kinds. is<>() is asked first, so that the result of
        // as<>() can be followed on the next line without a check.
        QVERIFY(error && error->is<ApiHttpError>());
        QCOMPARE(error->as<ApiHttpError>()->statusCode, 404);
        QCOMPARE(service->control().journal().size(), 1);
    }

    // The base URL given as the argument picks the backend by itself, so the call works while no
    // server is selected at all.
    void unreadCountsOfEveryServerWithoutSelection()
    {
        auto& d = service->world().part<devservice::ServerData>();
        const QString rookeryGeneral = rookery().channels.front().channelId;
        // Written straight into the service's data, which spares the test from having to post
        // seven messages as another user.
        d.setUnread(ids.uid, rookeryGeneral, 7);
        selectNone();
        const auto outcome = runToEnd(api->channels()->getAllUnreadCounts(rookery().csUrl));
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        // The map is keyed by channel id, and each entry carries the count together with the
        // server that the channel belongs to.
        QCOMPARE(outcome.value->value(rookeryGeneral), (ChannelUnread{7, rookery().serverId}));
        QCOMPARE(service->control().journal().first().listener, rookery().serverId);
    }

    // An empty base URL would count as no override: nothing may go to the selected server.
    void emptyBaseUrlsReachNoOtherServer()
    {
        // Refused as a mistake of the caller, with std::invalid_argument, whereas the empty URL
        // below comes from an answer and is reported as a DataError.
        const auto unread = runToEnd(api->channels()->getAllUnreadCounts(QString()));
        QVERIFY(unread.errorAs<std::invalid_argument>());
        // Changes the world before the lookup is made, so the lookup itself succeeds and it is its
        // answer that lacks a usable address.
        rookery().csUrl.clear();  // as the registry shows a server whose backend is down
        const auto preview = runToEnd(api->servers()->getServerPreviewByToken(rookery().handle));
        QVERIFY(preview.errorAs<DataError>());
        const auto journal = service->control().journal();
        // The one entry is the lookup from the second call. The first call sent nothing, and
        // neither of them fell back to the selected server.
        QCOMPARE(journal.size(), 1);
        QCOMPARE(journal[0].listener, QStringLiteral("global"));
    }

    // A guarded operation turns its failures into an ApiError, while a raw one lets the
    // TransportFailure through. A missing selection has to be visible in both forms.
    void noSelectedServer_data()
    {
        QTest::addColumn<bool>("raw");
        QTest::newRow("guarded createCategory") << false;
        QTest::newRow("raw updateOverrides") << true;
    }

    void noSelectedServer()
    {
        QFETCH(bool, raw);
        selectNone();
        if (raw) {
            const auto outcome = runToEnd(api->channels()->updateOverrides(ids.cid, {}, 1));
            const auto failure = outcome.errorAs<TransportFailure>();
            QVERIFY(failure);
            // With no base URL the request is given up before it is sent, which the transport
            // reports as cancelled and not as a failed connection.
            QCOMPARE(failure->kind, FailureKind::Cancelled);
            // Makes sure that the failure was not wrapped on the way; callers of raw operations
            // look for the transport's own type.
            QVERIFY(!outcome.errorAs<ApiError>());
        } else {
            const auto outcome = runToEnd(api->servers()->createCategory(ids.sid, QStringLiteral("x"), 0));
            const auto error = outcome.errorAs<ApiError>();
            QVERIFY(error && error->is<ApiNetworkError>());
        }
        // Applies to both rows: without a selection, neither form may reach a listener.
        QVERIFY(service->control().journal().isEmpty());
    }

    // --- Leaving a server --------------------------------------------------------------------------

    void leaveServer_data()
    {
        // 0 leaves the request to the service's real handler. Any other value is scripted as the
        // status of the community server's answer.
        QTest::addColumn<int>("communityStatus");  // 0: the service's own answer
        QTest::addColumn<bool>("reachesGlobal");
        QTest::addColumn<int>("failureStatus");  // 0: succeeds
        QTest::newRow("both succeed") << 0 << true << 0;
        // A 404 from the community server means that the membership is already gone there, so the
        // operation carries on and still removes it on the global service. Stopping here would
        // leave a server in the user's list that they could not get rid of.
        QTest::newRow("community server no longer knows the member") << 404 << true << 0;
        // Any failure other than 404 leaves it open whether the member was removed, so the global
        // request is not made and the caller gets this status.
        QTest::newRow("community server fails") << 500 << false << 500;
        QTest::newRow("community server refuses") << 403 << false << 403;
    }

    // Leaving takes two DELETE requests in a fixed order, the community server first and the
    // global service second. The rows differ in how the first one is answered, which decides
    // whether the second is sent.
    void leaveServer()
    {
        QFETCH(int, communityStatus);
        QFETCH(bool, reachesGlobal);
        QFETCH(int, failureStatus);
        // Someone else's server, so the owner rule does not stand in the way.
        devservice::User& other = service->world().addUser("other@x.test", "pw-123456", "other", "Other");
        commons().ownerUserId = other.userId;
        if (communityStatus != 0)
            script("DELETE", "/api/v1/servers/:id/members/me",
                   Reply::error(communityStatus, QStringLiteral("no"), QStringLiteral("x")));
        const std::exception_ptr failure = finish(api->servers()->leaveServer(ids.sid));

        const auto journal = service->control().journal();
        // With a status of 500 or 403 there must be one entry and no more; with success or 404
        // there are two.
        QCOMPARE(journal.size(), reachesGlobal ? 2 : 1);
        QCOMPARE(journal[0].listener, ids.sid);
        QCOMPARE(journal[0].path, QStringLiteral("/api/v1/servers/%1/members/me").arg(ids.sid));
        if (reachesGlobal) {
            QCOMPARE(journal[1].listener, QStringLiteral("global"));
            QCOMPARE(journal[1].method, QByteArray("DELETE"));
            QCOMPARE(journal[1].path, QStringLiteral("/api/v1/servers/%1/membership").arg(ids.sid));
        }
        // finish() returns the exception that the task ended with, and a null pointer stands for
        // success.
        if (failureStatus == 0) {
            QVERIFY2(!failure, qPrintable(describeException(failure).text()));
        } else {
            const auto error = errorAs<ApiError>(failure);
            QVERIFY(error && error->is<ApiHttpError>());
            QCOMPARE(error->as<ApiHttpError>()->statusCode, failureStatus);
        }
    }

    // --- Raw operations hand the transport failure on ----------------------------------------------

    void rawFailuresKeepTheirStatus_data()
    {
        // Names the branch in the test that makes the call. Any text other than the first two
        // operations ends up in the join branch.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::newRow("override version clash") << "updateOverrides" << 409;
        QTest::newRow("category overrides refused") << "updateCategoryOverrides" << 403;
        QTest::newRow("join refused") << "joinByServerId" << 403;
    }

    // Callers of raw operations tell cases apart by the HTTP status and the body, so both must
    // survive. One row uses the service's own version check, one a scripted refusal and one the
    // service's join rule.
    void rawFailuresKeepTheirStatus()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        std::exception_ptr error;
        if (operation == QLatin1String("updateOverrides")) {
            // The service's own version check: the channel is at version 1.
            error = runToEnd(api->channels()->updateOverrides(ids.cid, {roleOverride()}, 7)).error;
        } else if (operation == QLatin1String("updateCategoryOverrides")) {
            // Scripted so that the outcome does not depend on whether the category exists in the
            // world.
            script("PUT", "/api/v1/categories/:id/overrides", Reply::forbidden());
            error = finish(api->channels()->updateCategoryOverrides(QStringLiteral("cat1"), {}));
        } else {
            // In this mode a newcomer needs an invite code, and the call below brings none.
            commons().joinMode = QStringLiteral("invite_only");
            devservice::User& other = service->world().addUser("o@x.test", "pw-123456", "o", "O");
            // Replacing the token makes the requests that follow come from the new user, with the
            // same API client. The demo user could not stand in here, being a member already.
            session->access = service->signIn(other.userId).accessToken;
            error = finish(api->servers()->joinByServerId(ids.sid, std::nullopt));
        }
        // Has to come first, because std::rethrow_exception() must not be given a null pointer.
        QVERIFY(error);
        // Rethrowing lets the catch clauses sort the error by type. An ApiError ends in the last
        // clause and fails the test with its description.
        try {
            std::rethrow_exception(error);
        } catch (const TransportFailure& failure) {
            QCOMPARE(failure.status(), status);
            // The parsed JSON of the error answer is still attached, so a caller can read more
            // from it than the status.
            QVERIFY(failure.response->data.isObject());
        } catch (...) {
            QFAIL(qPrintable(QStringLiteral("not a transport failure: ") + describeException(error).text()));
        }
    }

    // The counterpart to the version clash: the caller sends the version it last saw. The channel
    // is at 1, so sending 1 is accepted and moves it to 2, while the clash row sends 7 and is
    // refused with 409.
    void overridesSaveWithTheCurrentVersion()
    {
        auto channels = api->channels();
        const auto saved = runToEnd(channels->updateOverrides(ids.cid, {roleOverride()}, 1));
        QVERIFY2(saved.ok(), qPrintable(describeException(saved.error).text()));
        QCOMPARE(saved.value->permissionsVersion(), 2);
        const auto read = runToEnd(channels->getOverrides(ids.cid));
        QVERIFY(read.ok());
        // Read back with a request of its own, so this compares what the service stored and not an
        // echo of what was sent.
        QCOMPARE(*read.value, QList<ChannelOverride>{roleOverride()});
    }

    // --- Time-outs ---------------------------------------------------------------------------------

    void importWaitsLongerThanOtherRequests()
    {
        auto recorder = std::make_shared<OptionsRecorder>();
        // Added to the global client alone, which is enough because both calls below go to the
        // global service.
        api->globalClient()->addInterceptor(recorder);
        auto servers = api->servers();
        // The answers to these two calls are of no interest; the recorder has each request from
        // the moment it passes through.
        runToEnd(servers->importDiscordServer(QStringLiteral("https://discord.new/abCD12")));
        runToEnd(servers->getServers());
        QCOMPARE(recorder->seen.size(), 2);
        // The import sets 130000 ms, that is 130 seconds, on its own request.
        QCOMPARE(recorder->seen[0].receiveTimeout, std::optional<Milliseconds>(Milliseconds(130000)));
        // An ordinary request may either leave the time-out unset and inherit a default, or state
        // 30000 ms itself. Both pass, but the import's long limit must not leak into later
        // requests.
        QCOMPARE(recorder->seen[1].receiveTimeout.value_or(Milliseconds(30000)), Milliseconds(30000));
    }

    // --- Answer rules ------------------------------------------------------------------------------

    void permissionBits_data()
    {
        // The scripted body of the answer, which is read by the same code as a real one.
        QTest::addColumn<QByteArray>("answer");
        // No successful row expects a negative number, so -1 is free to mark the failing ones.
        QTest::addColumn<qint64>("bits");  // -1: fails with DataError
        QTest::newRow("integer") << QByteArray("{\"permissions\":1536}") << qint64(1536);
        // This is 274877906944 + 512, and so needs more than 32 bits. Cut down to 32 bits it would
        // shrink to 512 and silently lose the high permission.
        QTest::newRow("large integer exact") << QByteArray("{\"permissions\":274877907456}") << qint64(274877907456);
        QTest::newRow("fraction truncated") << QByteArray("{\"permissions\":1536.9}") << qint64(1536);
        // Digits in a string are not converted. A field that is missing, null or of the wrong type
        // counts as no permissions at all, which errs on the side of denying.
        QTest::newRow("string") << QByteArray("{\"permissions\":\"1536\"}") << qint64(0);
        QTest::newRow("null") << QByteArray("{\"permissions\":null}") << qint64(0);
        QTest::newRow("absent") << QByteArray("{\"name\":\"x\"}") << qint64(0);
        // The leniency ends at the body itself: if that is not an object, the answer is an error
        // and not "no permissions".
        QTest::newRow("null body") << QByteArray("null") << qint64(-1);
        QTest::newRow("array body") << QByteArray("[]") << qint64(-1);
    }

    void permissionBits()
    {
        QFETCH(QByteArray, answer);
        QFETCH(qint64, bits);
        script("GET", "/api/v1/servers/:id", answerJson(answer));
        const auto outcome = runToEnd(api->servers()->getMyPermissions(ids.sid));
        if (bits < 0) {
            // The failing rows stop here, since an outcome with an error has no value to compare.
            QVERIFY(outcome.errorAs<DataError>());
            return;
        }
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        QCOMPARE(*outcome.value, bits);
    }

    void ownPermissionsFromTheService()
    {
        // The owner holds every bit; a member only the base role's.
        auto servers = api->servers();
        const auto owner = runToEnd(servers->getMyPermissions(ids.sid));
        QVERIFY(owner.ok());
        // One low bit and one beyond 32 bits, so a value truncated on its way through the client
        // would fail the second test.
        QVERIFY((*owner.value & 512) && (*owner.value & 274877906944));
        devservice::User& other = service->world().addUser("m@x.test", "pw-123456", "m", "M");
        // addUser() creates an account without any server; this call makes it a member.
        service->world().part<devservice::ServerData>().addMember(commons(), other.userId);
        // The same API object is used for the second question, and only the token differs, so the
        // two answers differ by user.
        session->access = service->signIn(other.userId).accessToken;
        const auto member = runToEnd(servers->getMyPermissions(ids.sid));
        QVERIFY(member.ok());
        // The member has bit 1024 but not bit 512, which shows that the service did not simply
        // repeat the owner's set.
        QVERIFY((*member.value & 1024) && !(*member.value & 512));
    }

    void unreadCounts_data()
    {
        // Each row is turned into a short text for the comparison. No row expects more than one
        // surviving channel, so the order of the map does not matter.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");  // "channel:count:server,…"; "error" for DataError
        // Five entries, one survivor: 3 is kept, while 0, null, -2 and a missing count all mean
        // that nothing is unread, and such channels are absent from the map.
        QTest::newRow("counts above 0 only")
            << QByteArray("{\"channels\":[{\"channel_id\":\"a\",\"server_id\":\"s\",\"unread_count\":3},"
                          "{\"channel_id\":\"b\",\"server_id\":\"s\",\"unread_count\":0},"
                          "{\"channel_id\":\"c\",\"server_id\":\"s\",\"unread_count\":null},"
                          "{\"channel_id\":\"d\",\"server_id\":\"s\",\"unread_count\":-2},"
                          "{\"channel_id\":\"e\",\"server_id\":\"s\"}]}")
            << "a:3:s";
        // Both counts are above 0, so it is the missing channel_id or server_id that drops the
        // entry, without failing the rest of the answer.
        QTest::newRow("entries without ids are skipped")
            << QByteArray("{\"channels\":[{\"server_id\":\"s\",\"unread_count\":3},{\"channel_id\":\"b\",\"unread_count\":4}]}") << "";
        // The later entry replaces the earlier one completely, count and server alike. The counts
        // are not added up, so the result is 9 for server t and not 12.
        QTest::newRow("the last entry of a channel counts")
            << QByteArray("{\"channels\":[{\"channel_id\":\"a\",\"server_id\":\"s\",\"unread_count\":3},"
                          "{\"channel_id\":\"a\",\"server_id\":\"t\",\"unread_count\":9}]}")
            << "a:9:t";
        QTest::newRow("fraction truncated")
            << QByteArray("{\"channels\":[{\"channel_id\":\"a\",\"server_id\":\"s\",\"unread_count\":2.7}]}") << "a:2:s";
        // No list and no body both mean that nothing is unread, which is not an error.
        QTest::newRow("empty object") << QByteArray("{}") << "";
        QTest::newRow("null body") << QByteArray("null") << "";
        // An entry that is an object but incomplete is skipped; one that is no object at all fails
        // the whole answer.
        QTest::newRow("element not an object") << QByteArray("{\"channels\":[1]}") << "error";
    }

    void unreadCounts()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        script("GET", "/api/v1/channels/unread", answerJson(answer));
        const auto outcome = runToEnd(api->channels()->getAllUnreadCounts(commons().csUrl));
        // These rows return early because there is no map to walk through.
        if (expected == QLatin1String("error")) {
            QVERIFY(outcome.errorAs<DataError>());
            return;
        }
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        QStringList got;
        for (auto it = outcome.value->begin(); it != outcome.value->end(); ++it)
            got << QStringLiteral("%1:%2:%3").arg(it.key()).arg(it->count).arg(it->serverId);
        QCOMPARE(got.join(QLatin1Char(',')), expected);
    }

    void heldRoles_data()
    {
        // Parsing here is stricter than for the permission bits: empty forms are accepted, wrong
        // types are not.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected");  // "server=a|b;…" sorted; "error"
        QTest::newRow("null body") << QByteArray("null") << "";
        // The server stays in the map with an empty set, so a null list differs from a server that
        // the answer does not mention.
        QTest::newRow("null list") << QByteArray("{\"s1\":null}") << "s1=";
        // Three ids with one repeated give two roles, and a server with an empty list keeps its
        // key.
        QTest::newRow("duplicates collapse") << QByteArray("{\"s1\":[\"b\",\"a\",\"b\"],\"s2\":[]}") << "s1=a|b;s2=";
        QTest::newRow("a list that is no list") << QByteArray("{\"s1\":\"a\"}") << "error";
        // A single bad id fails the whole answer instead of being dropped, so a role cannot go
        // missing unnoticed.
        QTest::newRow("an id that is no text") << QByteArray("{\"s1\":[\"a\",2]}") << "error";
    }

    void heldRoles()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        script("GET", "/api/v1/me/roles", answerJson(answer));
        const auto outcome = runToEnd(api->servers()->getMyRoles());
        if (expected == QLatin1String("error")) {
            QVERIFY(outcome.errorAs<DataError>());
            return;
        }
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        QStringList got;
        for (auto it = outcome.value->begin(); it != outcome.value->end(); ++it) {
            // The roles come from a set, whose order is not fixed, so they are sorted before
            // joining. The servers are joined in the order of iteration, and the row with s1 and
            // s2 expects them by key.
            QStringList roles = it->values();
            roles.sort();
            got << it.key() + QLatin1Char('=') + roles.join(QLatin1Char('|'));
        }
        QCOMPARE(got.join(QLatin1Char(';')), expected);
    }

    void rolesCarryTheRequestedServer()
    {
        // Names a server other than the requested one, while the second role in the list names
        // none. Both must end up with the id that was asked for, so the client overrides as well
        // as fills in.
        const QByteArray role = "{\"role_id\":\"r1\",\"name\":\"Mods\",\"position\":1,\"server_id\":\"elsewhere\"}";
        script("GET", "/api/v1/servers/:id/roles", answerJson("{\"roles\":[" + role + ",{\"role_id\":\"r2\",\"name\":\"B\",\"position\":0}]}"));
        // Shares its path with the script above and differs in the method, so both can be set up
        // before the first call.
        script("POST", "/api/v1/servers/:id/roles", answerJson(role));
        auto servers = api->servers();
        const auto listed = runToEnd(servers->getRoles(ids.sid));
        QVERIFY2(listed.ok(), qPrintable(describeException(listed.error).text()));
        QCOMPARE(listed.value->size(), 2);
        QCOMPARE(listed.value->at(0).serverId(), ids.sid);
        QCOMPARE(listed.value->at(1).serverId(), ids.sid);
        // The created role takes the same path through the client as a listed one: its "elsewhere"
        // is replaced by the requested id.
        const auto created = runToEnd(servers->createRole(ids.sid, QStringLiteral("Mods")));
        QVERIFY(created.ok());
        QCOMPARE(created.value->serverId(), ids.sid);
    }

    void updatedServerGetsItsBaseUrl_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("slashedSelection");
        QTest::addColumn<QString>("expected");  // "selected" or a literal
        // Left without its closing brace on purpose, so that each row can either close the object
        // or add a further field first.
        const QByteArray bare = "{\"server_id\":\"s1\",\"name\":\"Rook\"";
        QTest::newRow("filled in") << bare + "}" << false << "selected";
        // The selected URL ends in a slash here, and the value filled in must not, so that paths
        // appended to it later do not get a double slash.
        QTest::newRow("filled in without the trailing slash") << bare + "}" << true << "selected";
        // An address in the answer wins over the selection, so the filled-in value is a fallback
        // and not an override.
        QTest::newRow("the answer's own value is kept") << bare + ",\"cs_url\":\"https://cs.example\"}" << true
                                                        << "https://cs.example";
    }

    void updatedServerGetsItsBaseUrl()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, slashedSelection);
        QFETCH(QString, expected);
        // Replaces the selection made by init() with the same address in its slashed form.
        if (slashedSelection)
            select(commons().csUrl + QLatin1Char('/'));
        script("PATCH", "/api/v1/servers/:id", answerJson(answer));
        const auto outcome = runToEnd(api->servers()->updateServer(ids.sid, {.name = QStringLiteral("Rook")}));
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        // For "selected", the expectation is the plain URL from the world, also in the row where
        // the slashed form was selected.
        QCOMPARE(outcome.value->csUrl(), expected == QLatin1String("selected") ? commons().csUrl : expected);
    }

    // The server switched while the update ran: the updated server keeps its own backend.
    void updatedServerKeepsItsBackendWhenTheSelectionChanges()
    {
        // The answer is held back for 300 ms and the switch comes after 50 ms, so the selection
        // changes while the update is waiting.
        script("PATCH", "/api/v1/servers/:id", answerJson("{\"server_id\":\"s1\",\"name\":\"Rook\"}"), 300);
        // Fires from the event loop that runs while runToEnd() waits. The test object outlives the
        // timer, so capturing it is fine.
        QTimer::singleShot(50, [this] { select(rookery().csUrl); });
        const auto outcome = runToEnd(api->servers()->updateServer(ids.sid, {.name = QStringLiteral("Rook")}));
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        // Confirms that the switch took place. Without this, the next check would also pass if the
        // timer had not fired.
        QCOMPARE(activeCsBaseUrl(*client->container), rookery().csUrl);
        // Reading the selection after the answer arrived would give the second server's URL, so
        // the base URL has to be fixed when the call starts.
        QCOMPARE(outcome.value->csUrl(), commons().csUrl);
    }

    // One row for each way in which an answer can lack something that the caller cannot do
    // without. Each is a successful HTTP answer, so it is the parsing that has to object.
    void requiredAnswerParts_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("server list not a list") << "getServers" << QByteArray("GET") << "/api/v1/community-servers"
                                                << QByteArray("{\"servers\":{}}");
        QTest::newRow("server list missing") << "getServers" << QByteArray("GET") << "/api/v1/community-servers"
                                             << QByteArray("{}");
        // The member list is expected as a bare array, unlike the server and role lists, which sit
        // under a key. An object is therefore refused, even though it contains an array.
        QTest::newRow("member list not an array") << "getMembers" << QByteArray("GET") << "/api/v1/servers/:id/members"
                                                  << QByteArray("{\"members\":[]}");
        QTest::newRow("member element not an object") << "getMembers" << QByteArray("GET") << "/api/v1/servers/:id/members"
                                                      << QByteArray("[1]");
        QTest::newRow("roles missing") << "getRoles" << QByteArray("GET") << "/api/v1/servers/:id/roles" << QByteArray("{}");
        // A null list is an error for this endpoint, whereas the override endpoints accept it as
        // empty.
        QTest::newRow("usable emoji not a list") << "meUsableEmojis" << QByteArray("GET") << "/api/v1/me/usable-emojis"
                                                 << QByteArray("{\"emojis\":null}");
        QTest::newRow("invite without code") << "createInvite" << QByteArray("POST") << "/api/v1/servers/:id/invites"
                                             << QByteArray("{\"url\":\"x\"}");
        QTest::newRow("voice token without token") << "voiceToken" << QByteArray("GET") << "/api/v1/servers/:id/channels/:c/voice/token"
                                                   << QByteArray("{\"url\":\"wss://m\"}");
        // The number is not turned into text. The token is present in this row, so the url alone
        // causes the failure.
        QTest::newRow("voice url not a string") << "voiceToken" << QByteArray("GET") << "/api/v1/servers/:id/channels/:c/voice/token"
                                                << QByteArray("{\"url\":1,\"token\":\"t\"}");
        QTest::newRow("created server without body") << "createGuild" << QByteArray("POST") << "/api/v1/community-servers"
                                                     << QByteArray("");
        QTest::newRow("mention rules null body") << "getMentionPermissions" << QByteArray("GET")
                                                 << "/api/v1/servers/:id/mention-permissions" << QByteArray("null");
        // The hash and the thumbnail are not enough. The missing full URL is an error here, while
        // a member without any avatar is a 404 and no error.
        QTest::newRow("avatar without full url") << "getMemberAvatarUrls" << QByteArray("GET")
                                                 << "/api/v1/servers/:id/members/:u/avatar"
                                                 << QByteArray("{\"avatar_hash\":\"h\",\"thumb_url\":\"t\"}");
        QTest::newRow("uploaded avatar without hash") << "uploadMemberAvatar" << QByteArray("POST")
                                                      << "/api/v1/servers/:id/members/me/avatar" << QByteArray("{}");
    }

    void requiredAnswerParts()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, answer);
        // An empty cell stands for a 200 with no body at all, which is different from a body
        // holding the JSON value null.
        script(method, path, answer.isEmpty() ? Reply::empty(200) : answerJson(answer));
        auto s = api->servers();
        auto c = api->channels();
        std::exception_ptr error;
        // The operations return different types, so each branch keeps just the error. A name that
        // matches no branch leaves the pointer null and fails the check below.
        if (operation == QLatin1String("getServers"))
            error = runToEnd(s->getServers()).error;
        else if (operation == QLatin1String("getMembers"))
            error = runToEnd(s->getMembers(ids.sid)).error;
        else if (operation == QLatin1String("getRoles"))
            error = runToEnd(s->getRoles(ids.sid)).error;
        else if (operation == QLatin1String("meUsableEmojis"))
            error = runToEnd(s->meUsableEmojis()).error;
        else if (operation == QLatin1String("createInvite"))
            error = runToEnd(s->createInvite(ids.sid, {}, {})).error;
        else if (operation == QLatin1String("voiceToken"))
            error = runToEnd(c->voiceToken(ids.sid, ids.vid)).error;
        else if (operation == QLatin1String("createGuild"))
            error = runToEnd(s->createGuild(QStringLiteral("n"), {})).error;
        else if (operation == QLatin1String("getMentionPermissions"))
            error = runToEnd(s->getMentionPermissions(ids.sid)).error;
        else if (operation == QLatin1String("getMemberAvatarUrls"))
            error = runToEnd(s->getMemberAvatarUrls(ids.sid, ids.uid)).error;
        else if (operation == QLatin1String("uploadMemberAvatar"))
            error = runToEnd(s->uploadMemberAvatar(ids.sid, "x")).error;
        // Reports an answer that was wrongly accepted, and keeps a null pointer from being
        // rethrown.
        QVERIFY(error);
        // Sorted by type, because these failures must surface as a DataError even from operations
        // that turn HTTP failures into an ApiError.
        try {
            std::rethrow_exception(error);
        } catch (const DataError&) {
            // the data error, not an ApiError kind
        } catch (...) {
            QFAIL(qPrintable(QStringLiteral("not a data error: ") + describeException(error).text()));
        }
    }

    // A channel or category without overrides is the usual state, so each of these forms counts as
    // an empty list.
    void toleratedEmptyAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("null body") << QByteArray("null");
        QTest::newRow("no overrides key") << QByteArray("{}");
        QTest::newRow("null overrides") << QByteArray("{\"overrides\":null}");
    }

    void toleratedEmptyAnswers()
    {
        QFETCH(QByteArray, answer);
        // Both endpoints get the same answer, because the rule has to hold for channels and
        // categories alike.
        script("GET", "/api/v1/channels/:id/overrides", answerJson(answer));
        script("GET", "/api/v1/categories/:id/overrides", answerJson(answer));
        auto channels = api->channels();
        const auto channel = runToEnd(channels->getOverrides(ids.cid));
        const auto category = runToEnd(channels->getCategoryOverrides(QStringLiteral("cat1")));
        // ok() comes first in each check, so the value is looked at only after a success.
        QVERIFY(channel.ok() && channel.value->isEmpty());
        QVERIFY(category.ok() && category.value->isEmpty());
    }

    void memberAvatar_data()
    {
        QTest::addColumn<bool>("hasAvatar");
        QTest::newRow("no avatar of their own (404)") << false;
        QTest::newRow("own avatar") << true;
    }

    // The result is nested: the outcome says whether the call succeeded, and the optional inside
    // it whether there is an avatar. A 404 counts as success with an empty optional.
    void memberAvatar()
    {
        QFETCH(bool, hasAvatar);
        auto servers = api->servers();
        if (hasAvatar) {
            // The space after \xd8 is needed: a hex escape takes in every hex digit that follows,
            // so "\xd8a" would be read as one oversized escape.
            const auto uploaded = runToEnd(servers->uploadMemberAvatar(ids.sid, "\xff\xd8 a jpeg"));
            QVERIFY2(uploaded.ok(), qPrintable(describeException(uploaded.error).text()));
            QVERIFY(!uploaded.value->isEmpty());
        }
        // The upload goes to the path of the signed-in user, while this asks for the same person
        // by id.
        const auto outcome = runToEnd(servers->getMemberAvatarUrls(ids.sid, ids.uid));
        QVERIFY2(outcome.ok(), qPrintable(describeException(outcome.error).text()));
        QCOMPARE(outcome.value->has_value(), hasAvatar);
        // The second dereference needs an avatar to be there, which the comparison above has just
        // established for this row.
        if (hasAvatar)
            QVERIFY((*outcome.value)->thumbUrl.endsWith(QLatin1String("_thumb.jpg")));
    }

    void memberAvatarOtherFailuresPassOn()
    {
        // The status 404 alone means "no avatar". Treating a 500 the same way would hide a failing
        // server behind a missing picture.
        script("GET", "/api/v1/servers/:id/members/:u/avatar", Reply::error(500, "boom", "x"));
        const auto outcome = runToEnd(api->servers()->getMemberAvatarUrls(ids.sid, ids.uid));
        const auto error = outcome.errorAs<ApiError>();
        QVERIFY(error && error->as<ApiHttpError>() && error->as<ApiHttpError>()->statusCode == 500);
    }

    // --- A few round trips through the service's own rules -----------------------------------------

    void categoryAndChannelRoundTrip()
    {
        // Unlike the scripted tests, every step here is answered by the service's own rules, and
        // each step uses ids returned by an earlier one.
        auto servers = api->servers();
        auto channels = api->channels();
        const auto category = runToEnd(servers->createCategory(ids.sid, QStringLiteral("Talk"), 1));
        QVERIFY2(category.ok(), qPrintable(describeException(category.error).text()));
        const QString categoryId = category.value->categoryId();
        const auto channel = runToEnd(channels->createChannel(ids.sid, categoryId, QStringLiteral("ideas"), ChannelType::text));
        QVERIFY2(channel.ok(), qPrintable(describeException(channel.error).text()));
        QCOMPARE(channel.value->categoryId(), std::optional<QString>(categoryId));
        // Sends the name and nothing else. The position must still be the 1 that the category was
        // created with.
        const auto renamed = runToEnd(servers->updateCategory(categoryId, {.name = QStringLiteral("Chat")}));
        QVERIFY(renamed.ok());
        QCOMPARE(renamed.value->name(), QStringLiteral("Chat"));
        QCOMPARE(renamed.value->position(), 1);

        // Deleting the category leaves its channels, uncategorised.
        QVERIFY(!finish(servers->deleteCategory(categoryId)));
        const auto listed = runToEnd(channels->getChannels(ids.sid));
        QVERIFY(listed.ok());
        const auto it = std::find_if(listed.value->begin(), listed.value->end(),
                                     [&](const Channel& c) { return c.channelId() == channel.value->channelId(); });
        // Shows that the channel survived, and has to come before the iterator is followed.
        QVERIFY(it != listed.value->end());
        QVERIFY(!it->categoryId().has_value());
    }

    void inviteRoundTrip()
    {
        auto servers = api->servers();
        // Valid for 3600 seconds and a single use, which the newcomer below takes up.
        const auto code = runToEnd(servers->createInvite(ids.sid, 3600, 1));
        QVERIFY2(code.ok(), qPrintable(describeException(code.error).text()));
        const auto preview = runToEnd(servers->getInvitePreview(*code.value));
        QVERIFY2(preview.ok(), qPrintable(describeException(preview.error).text()));
        QCOMPARE(preview.value->serverId(), ids.sid);
        // The demo user asks about a server they already belong to. Looking at the preview does
        // not spend the use, or the join further down would be refused.
        QVERIFY(preview.value->alreadyMember());

        // A newcomer joins with it on the global service; the single use is then spent.
        commons().joinMode = QStringLiteral("invite_only");
        devservice::User& other = service->world().addUser("n@x.test", "pw-123456", "n", "N");
        // From here on the client acts as the newcomer, including the previews at the end.
        session->access = service->signIn(other.userId).accessToken;
        QVERIFY(!finish(servers->joinByServerId(ids.sid, *code.value)));
        // Looks into the world directly, since the join itself returns nothing that names the
        // member.
        QVERIFY(commons().memberIds.contains(other.userId));
        // A spent code still names its server, marked no longer valid.
        const auto spent = runToEnd(servers->getInvitePreview(*code.value));
        QVERIFY(spent.ok());
        // A spent code is an ordinary answer with a flag, while a code that was never issued, as
        // below, is a 404. A caller has to handle both.
        QVERIFY(!spent.value->valid());
        const auto unknown = runToEnd(servers->getInvitePreview(QStringLiteral("NeverMinted")));
        const auto error = unknown.errorAs<ApiError>();
        QVERIFY(error && error->as<ApiHttpError>() && error->as<ApiHttpError>()->statusCode == 404);
    }

    // The new user is a full member with no more than the base role, so it is the missing
    // permission and not a missing membership that causes the 403.
    void membersNeedThePermissionToModerate()
    {
        devservice::User& other = service->world().addUser("p@x.test", "pw-123456", "p", "P");
        service->world().part<devservice::ServerData>().addMember(commons(), other.userId);
        session->access = service->signIn(other.userId).accessToken;
        const auto error = errorAs<ApiError>(finish(api->servers()->kickMember(ids.sid, ids.uid)));
        QVERIFY(error && error->as<ApiHttpError>() && error->as<ApiHttpError>()->statusCode == 403);
        // Checks the effect as well as the status: the refused kick must have left the demo user
        // in the server.
        QVERIFY(commons().memberIds.contains(ids.uid));
    }

    // --- The usable-emoji provider -----------------------------------------------------------------

    void usableEmojisProviderNeverFails_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("expected");
        QTest::newRow("the service's list") << "ok" << 1;
        QTest::newRow("server error") << "error" << 0;
        QTest::newRow("no server selected") << "none" << 0;
    }

    // Whatever goes wrong, the provider settles on a value, and failures turn into an empty list.
    void usableEmojisProviderNeverFails()
    {
        QFETCH(QString, situation);
        QFETCH(int, expected);
        // A fresh container with its own selection state, apart from the one inside the client.
        // The session and the API are the test's own, so the provider's requests still reach the
        // local service.
        ProviderContainer providers(
            std::vector<Override>{overrideWithValue(authSessionProvider, std::shared_ptr<AuthSession>(session)),
                                  overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>(api))});
        int reported = 0;
        // Replaces the silent handler from init() with one that counts; cleanup() restores the
        // original.
        setClientErrorHandler([&](const ReportedError&) { ++reported; });
        // Adds exactly one emoji, in the state "ready", to the selected server; this is the 1 that
        // the row expects.
        if (situation == QLatin1String("ok"))
            service->world().part<devservice::ServerData>().emojis(ids.sid).append(
                devservice::ServerEmoji{"e1", ids.sid, "corvid", false, ids.uid, QDateTime::currentDateTimeUtc(), "ready"});
        else if (situation == QLatin1String("error"))
            script("GET", "/api/v1/me/usable-emojis", Reply::error(500, "boom", "x"));
        // The new container is given a selection in the other two situations but not in this one.
        if (situation == QLatin1String("none"))
            selectNone();
        else
            providers.read(selectedCsUrlProvider.notifier()).select(commons().csUrl);
        // Declared before the subscription, so it is still there for as long as the callback may
        // write to it.
        bool settled = false;
        // Held in a local so that the subscription lasts until the end of the test.
        Subscription keep = providers.listen(usableEmojisProvider, [&](const auto*, const auto& next) {
            settled = !next.isLoading();
        });
        // Runs the event loop until the condition holds or the time is up. The provider is read as
        // well as the flag, because it may have settled before the listener was told of a change.
        QTRY_VERIFY(settled || !providers.read(usableEmojisProvider).isLoading());
        const AsyncValue<QList<CustomEmojiRef>>& value = providers.read(usableEmojisProvider);
        // An empty list is still a value, so this also excludes an error state in the failing
        // situation, and it allows valueOrNull() to be followed.
        QVERIFY(value.hasValue());
        QCOMPARE(value.valueOrNull()->size(), expected);
        // The stored emoji carries the server's id and not its name, so the name has to be added
        // on the way to the provider's list.
        if (expected)
            QCOMPARE(value.valueOrNull()->first()->serverName(), std::optional<QString>(commons().name));
        // With no server selected nothing is asked, so nothing is refused or reported.
        if (situation == QLatin1String("none")) {
            QVERIFY(service->control().journal().isEmpty());
            QCOMPARE(reported, 0);
        }
    }
};

// Gives the test an application object with an event loop, which the requests and timers need, but
// no graphical platform. The include after it is required because a class with Q_OBJECT is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(ServerChannelApiTest)
#include "ServerChannelApiTest.moc"
