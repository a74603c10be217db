// The view-models of the rail, the channel sidebar, the channel dialogs, the member panel and
// the per-server profile, as a signed-in client runs them against the local service: what each
// sends, what it shows afterwards and the texts of its failures.
#include "support/SignedInClients.h"

#include "features/channels/ChannelDialogModels.h"
#include "features/channels/ChannelListModel.h"
#include "features/channels/ChannelNotifier.h"
#include "features/servers/MemberPanelModel.h"
#include "features/servers/ServerProfileModel.h"
#include "features/servers/ServerRailModel.h"
#include "features/servers/ServerSettingsState.h"

#include "core/locale/LanguageController.h"
#include "core/servers/ServerState.h"
#include "core/state/Microtask.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace ch;
using namespace ch::test;

namespace {

// Upper bound for one wait in milliseconds; a condition that is met earlier ends the wait at once.
constexpr int waitMs = 10000;

// A body that is not a JSON object gives an empty object, so a missing body shows up as missing
// values in the comparisons, not as a crash.
QJsonObject bodyOf(const devservice::JournalEntry& e)
{
    return QJsonDocument::fromJson(e.body).object();
}

} // namespace

// Each test builds a view-model on the signed-in client's container, calls it as the interface
// would, and then checks its signals and values, the requests in the journal and often the shared
// store. Failures are staged with fail(), after which repeating the same call shows that the model
// recovered.
class ServerViewModelsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SignedInClients> signedIn;
    // Set in init() and owned elsewhere; both are invalid once cleanup() has reset signedIn.
    DevServiceFixture* service = nullptr;
    ClientHarness* client = nullptr;

    ProviderContainer& c() { return client->c(); }
    // Reads the store afresh on each call. Tests call it again after a change and do not hold on
    // to an earlier result.
    const ChannelState& channels() { return c().read(channelProvider); }

    // Exact method, partial path, in recorded order. Tests pass a channel's id as the path part to
    // find the requests about that channel alone.
    QList<devservice::JournalEntry> requests(const QByteArray& method, const QString& pathPart)
    {
        QList<devservice::JournalEntry> found;
        for (const devservice::JournalEntry& e : service->control().journal())
            if (e.method == method && e.path.contains(pathPart))
                found.append(e);
        return found;
    }
    // Selects the server before loading its channels. When loading fails, QVERIFY leaves this
    // helper and marks the test as failed, but the caller goes on.
    void open(const QString& name)
    {
        const QString id = service->serverNamed(name).serverId;
        c().read(serverProvider.notifier()).selectServer(id);
        QVERIFY(!finish(c().read(channelProvider.notifier()).loadChannels(id)));
    }
    // Channel rows carry the key "ch:" followed by the channel id, which is what callers pass in.
    bool hasRow(ChannelListModel& list, const QString& key)
    {
        for (const KeyedRow& r : list.rows()->rows())
            if (r.key == key)
                return true;
        return false;
    }
    // Stages one failure: the next matching request gets this status and detail, and the one after
    // that reaches the service again. Several tests rely on this by repeating the call that just
    // failed. The path may hold placeholders such as ":id" in place of real ids.
    void fail(const QByteArray& method, const QString& path, int status, const QByteArray& detail)
    {
        devservice::Fault fault;
        fault.method = method;
        fault.path = path;
        fault.reply = devservice::Reply::json(QJsonObject{{"detail", QString::fromUtf8(detail)}}, status);
        service->control().injectFault(fault);
    }

private slots:
    // Runs before every test and every data row. Clearing the journal comes last, so the counts in
    // the tests leave out the requests for signing in and opening the server.
    void init()
    {
        signedIn = std::make_unique<SignedInClients>();
        service = &signedIn->service();
        client = signedIn->signIn();
        QVERIFY(client);
        QVERIFY(SignedInClients::serversLoaded(*client, 5));
        open(QStringLiteral("Corvid Commons"));
        service->control().clearJournal();
    }
    void cleanup() { signedIn.reset(); }

    void createsChannels_data()
    {
        // limit is the text as typed, sentLimit the number expected in the request. "12" gives 12
        // for a voice channel, letters give 0, and a text channel sends 0 whatever was typed.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("sentLimit");
        QTest::newRow("voice with limit") << "voice" << "  Loud Room " << "12" << 12;
        QTest::newRow("voice with letters") << "voice" << "Quiet" << "ab" << 0;
        QTest::newRow("text ignores limit") << "text" << "plans" << "12" << 0;
    }
    void createsChannels()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, limit);
        QFETCH(int, sentLimit);
        // Built before the channel exists, so the new row has to reach the list by way of the
        // store.
        ChannelListModel list(c());
        CreateChannelModel create(c());
        create.setProperty("serverId", service->serverNamed("Corvid Commons").serverId);
        create.setProperty("type", type);
        QSignalSpy created(&create, &CreateChannelModel::created);
        // Blank names send nothing; a second submit while one runs sends nothing either.
        create.submit(QStringLiteral("   "), limit);
        QVERIFY(!create.submitting());
        create.submit(name, limit);
        // Called while the first submit is still running. Without the guard there would be two
        // posts and possibly two channels of the same name.
        create.submit(name, limit);
        QTRY_COMPARE_WITH_TIMEOUT(created.count(), 1, waitMs);
        const auto posts = requests("POST", QStringLiteral("/channels"));
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = bodyOf(posts.first());
        QCOMPARE(body.value("name").toString(), name.trimmed());
        QCOMPARE(body.value("user_limit").toInt(), sentLimit);
        // No category was set on the model, so the key has to be absent and not sent as an empty
        // value.
        QVERIFY(!body.contains("category_id"));
        const QString id = service->channelOf("Corvid Commons", name.trimmed());
        QVERIFY(!id.isEmpty());
        QTRY_VERIFY(hasRow(list, QStringLiteral("ch:") + id));
    }

    void createFailureStaysInTheDialog()
    {
        CreateChannelModel create(c());
        create.setProperty("serverId", service->serverNamed("Corvid Commons").serverId);
        // The server's own words, and the fields stay for another try.
        fail("POST", QStringLiteral("/api/v1/servers/:id/channels"), 409, "A channel of that name exists");
        // The answer's detail must reach error() word for word, not replaced by a general text.
        create.submit(QStringLiteral("plans"), {});
        QTRY_COMPARE_WITH_TIMEOUT(create.error(), QStringLiteral("A channel of that name exists"), waitMs);
    }

    void editorSavesTogetherAndEachVoiceControlAlone()
    {
        const QString general = service->channelOf("Corvid Commons", "general");
        EditChannelModel edit(c());
        edit.setChannel(*channels().findChannel(general));
        QSignalSpy saved(&edit, &EditChannelModel::saved);
        // The trailing space and the limit are deliberate: the name has to go out trimmed, and the
        // limit must not be sent for a text channel. The comparison of the whole body below would
        // catch any additional key.
        edit.submit(QStringLiteral("general "), QStringLiteral("Hello there"), QStringLiteral("9"));
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, waitMs);
        QJsonObject body = bodyOf(requests("PATCH", general).last());
        QCOMPARE(body, (QJsonObject{{"name", "general"}, {"topic", "Hello there"}}));
        QCOMPARE(channels().findChannel(general)->topic(), std::optional<QString>(QStringLiteral("Hello there")));

        // Emptying the topic clears it instead of keeping it while Save reports success.
        EditChannelModel again(c());
        again.setChannel(*channels().findChannel(general));
        QSignalSpy savedAgain(&again, &EditChannelModel::saved);
        again.submit(QStringLiteral("general"), QString(), {});
        QTRY_COMPARE_WITH_TIMEOUT(savedAgain.count(), 1, waitMs);
        // The fallback "x" separates the cases: a topic that is missing or null would give "x", so
        // only an empty string actually sent passes.
        QCOMPARE(bodyOf(requests("PATCH", general).last()).value("topic").toString("x"), QString());

        // A voice channel: its stored bitrate sends nothing, another sends that value alone.
        const Channel* v = nullptr;
        for (const Channel& ch : channels().channels)
            if (ch.type() == ChannelType::voice)
                v = &ch;
        QVERIFY(v);
        // v points into the store's list, which the updates below may replace, so the id is copied
        // while the pointer is still good.
        const QString voiceId = v->channelId();
        edit.setChannel(*v);
        QVERIFY(edit.isVoice());
        QVERIFY(edit.canManage());
        QSignalSpy instant(&edit, &EditChannelModel::instantFinished);
        service->control().clearJournal();
        edit.updateVoiceQuality(QStringLiteral("bitrate"), 48);
        // Nothing should happen, and that cannot be waited for as an event. The test gives a
        // signal 200 ms to appear and expects the wait to run out.
        QVERIFY(!QTest::qWaitFor([&] { return instant.count() > 0; }, 200));
        QVERIFY(requests("PATCH", voiceId).isEmpty());
        edit.updateVoiceQuality(QStringLiteral("bitrate"), 96);
        QTRY_COMPARE_WITH_TIMEOUT(instant.count(), 1, waitMs);
        // Compares the whole body, so sending other voice settings along with the bitrate would
        // fail.
        QCOMPARE(bodyOf(requests("PATCH", voiceId).last()), (QJsonObject{{"voice_bitrate_kbps", 96}}));
        // The new value has to arrive in two places: the editor's own channel and the store that
        // the rest of the client reads.
        QCOMPARE(edit.channel().voiceBitrateKbps(), 96);
        QCOMPARE(channels().findChannel(voiceId)->voiceBitrateKbps(), 96);

        // A failure keeps the saved value and says why.
        fail("PATCH", QStringLiteral("/api/v1/channels/:cid"), 500, "Voice settings locked");
        edit.updateVoiceQuality(QStringLiteral("stereo"), true);
        // instantFinished is also sent after a failure. The count goes from 1 to 2, and the
        // unchanged value and the error text tell the two results apart.
        QTRY_COMPARE_WITH_TIMEOUT(instant.count(), 2, waitMs);
        QCOMPARE(edit.channel().voiceStereo(), false);
        QCOMPARE(edit.error(), QStringLiteral("Voice settings locked"));
    }

    void voiceMessageOverride()
    {
        const QString general = service->channelOf("Corvid Commons", "general");
        EditChannelModel edit(c());
        edit.setChannel(*channels().findChannel(general));
        // A channel without an override of its own takes the server's setting, which here allows
        // voice messages.
        QVERIFY(edit.followsServerDefault());
        QVERIFY(edit.allowVoiceMessages());
        QSignalSpy instant(&edit, &EditChannelModel::instantFinished);
        edit.updateAllowVoiceMessages(false);
        QTRY_COMPARE_WITH_TIMEOUT(instant.count(), 1, waitMs);
        // False has to be sent as a real value: it forbids voice messages in this channel, which
        // is different from having no override.
        QCOMPARE(bodyOf(requests("PATCH", general).last()), (QJsonObject{{"allow_voice_messages_override", false}}));
        QVERIFY(!edit.followsServerDefault());
        QVERIFY(!edit.allowVoiceMessages());
    }

    void sidebarRenamesAndDeletes()
    {
        ChannelListModel list(c());
        list.setServerId(service->serverNamed("Corvid Commons").serverId);
        QSignalSpy finished(&list, &ChannelListModel::requestFinished);
        // A copy, so its id and name stay usable after the store has replaced its categories.
        const ChannelCategory category = channels().categories.first();
        // A blank name ends without a request and without requestFinished, which is why the first
        // real rename brings the count to 1.
        list.renameCategory(category.categoryId(), QStringLiteral("   "));
        QVERIFY(requests("PATCH", QStringLiteral("/categories/")).isEmpty());
        list.renameCategory(category.categoryId(), QStringLiteral("  Talk "));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, waitMs);
        QCOMPARE(bodyOf(requests("PATCH", QStringLiteral("/categories/")).last()).value("name").toString(), QStringLiteral("Talk"));
        QCOMPARE(list.categoryNameOf(category.categoryId()), QStringLiteral("Talk"));

        const QString general = service->channelOf("Corvid Commons", "general");
        fail("DELETE", QStringLiteral("/api/v1/channels/:cid"), 403, "Not yours to delete");
        // The staged refusal answers this call, so the row must stay. The same call further down
        // reaches the service and removes it.
        list.deleteChannel(general);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, waitMs);
        // The second argument of requestFinished is the error text, and it is empty after a
        // success.
        QCOMPARE(finished.last().at(1).toString(), QStringLiteral("Not yours to delete"));
        QVERIFY(hasRow(list, QStringLiteral("ch:") + general));
        list.deleteChannel(general);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, waitMs);
        QCOMPARE(finished.last().at(1).toString(), QString());
        QVERIFY(!hasRow(list, QStringLiteral("ch:") + general));

        // Deleting a category keeps its channels, now without a category.
        const int before = int(list.rows()->rows().size());
        list.deleteCategory(category.categoryId());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 4, waitMs);
        // Only the category's own row goes. Had its channels been deleted too, the number of rows
        // would fall by more than one.
        QCOMPARE(int(list.rows()->rows().size()), before - 1);
    }

    void voiceMoveSendsOneRequest()
    {
        ChannelListModel list(c());
        list.setServerId(service->serverNamed("Corvid Commons").serverId);
        // Moving someone into the channel they are already in is refused. The ids are made up,
        // which is enough here because only the number of requests is checked.
        QVERIFY(!list.acceptsVoiceMove(QStringLiteral("a"), QStringLiteral("a")));
        list.moveVoiceParticipant(QStringLiteral("u"), QStringLiteral("a"), QStringLiteral("a"));
        list.moveVoiceParticipant(QStringLiteral("u"), QStringLiteral("a"), QStringLiteral("b"));
        QTRY_COMPARE_WITH_TIMEOUT(requests("POST", QStringLiteral("/voice/move")).size(), 1, waitMs);
    }

    void railFoldersAreShownAndSaved()
    {
        ServerRailModel rail(c());
        // Runs the queued state updates, so the rail has its layout before anything is dragged.
        drainMicrotasks();
        const QString a = service->serverNamed("Corvid Commons").serverId;
        const QString b = service->serverNamed("Night Owls").serverId;
        rail.setDragging(true);
        QVERIFY(rail.acceptsAtGap({{"serverId", b}}));
        // A server cannot be dropped on itself, and a folder cannot be dropped on a server, since
        // that would put one folder inside another.
        QVERIFY(!rail.acceptsOnServer({{"serverId", a}}, a));
        QVERIFY(!rail.acceptsOnServer({{"folderId", QStringLiteral("f")}}, a));
        // Dropping one server on another makes a folder in the target's place. The target a comes
        // first and the dragged b second, under the default name.
        rail.dropOnServer({{"serverId", b}}, a);
        rail.setDragging(false);
        // Shown at once: one folder with the target first.
        const FolderItem first = std::get<FolderItem>(rail.shownLayout().first());
        QCOMPARE(first.children, (QStringList{a, b}));
        QCOMPARE(first.name, QStringLiteral("Folder"));
        // Saved after the pause, and kept on screen when the save comes back as the stored layout.
        QTRY_COMPARE_WITH_TIMEOUT(requests("PUT", QStringLiteral("/server-layout")).size(), 1, waitMs);
        // The request being in the journal does not mean its answer has been handled. Waiting for
        // the saver and then running the queued updates makes sure the layout checked next is the
        // one after the save.
        QTRY_VERIFY_WITH_TIMEOUT(!rail.saver().isPending(), waitMs);
        drainMicrotasks();
        QVERIFY(std::holds_alternative<FolderItem>(rail.shownLayout().first()));
        const QJsonArray sent = bodyOf(requests("PUT", QStringLiteral("/server-layout")).first()).value("layout").toArray();
        QCOMPARE(sent.first().toObject().value("type").toString(), QStringLiteral("folder"));

        // A blank name leaves the old one in place, while a real one is trimmed before it is
        // stored.
        rail.editFolder(first.id, QStringLiteral("   "), QString());
        QCOMPARE(std::get<FolderItem>(rail.shownLayout().first()).name, QStringLiteral("Folder"));
        rail.editFolder(first.id, QStringLiteral(" Birds "), QStringLiteral("#EB459E"));
        const FolderItem edited = std::get<FolderItem>(rail.shownLayout().first());
        QCOMPARE(edited.name, QStringLiteral("Birds"));
        QCOMPARE(edited.color, std::optional<QString>(QStringLiteral("#EB459E")));
    }

    void serverMenuByRights()
    {
        ServerRailModel rail(c());
        // Leaves out the dividers, so positions here differ from those in the menu itself: mute is
        // at index 3 in this list but at index 6 in the full menu, with three dividers before it.
        const auto values = [](const QVariantList& items) {
            QStringList list;
            for (const QVariant& v : items)
                if (!v.toMap().value("divider").toBool())
                    list.append(v.toMap().value("value").toString());
            return list;
        };
        const QString owned = service->serverNamed("Corvid Commons").serverId;
        // The selected server's bits once known; the owner holds every right.
        QTRY_VERIFY_WITH_TIMEOUT(values(rail.serverMenu(owned)).contains("settings"), waitMs);
        QCOMPARE(values(rail.serverMenu(owned)),
                 (QStringList{"settings", "invite", "edit_profile", "mute", "report", "leave"}));
        // Any other server: no rights are known there.
        QCOMPARE(values(rail.serverMenu(service->serverNamed("Night Owls").serverId)),
                 (QStringList{"edit_profile", "mute", "report", "leave"}));
        // The mute entry's text and icon follow the state.
        QCOMPARE(rail.serverMenu(owned)[6].toMap().value("iconName").toString(), QStringLiteral("bellOff"));
        // Takes effect at once in the client, so the menu can be read again without waiting.
        rail.toggleServerMute(owned);
        QCOMPARE(rail.serverMenu(owned)[6].toMap().value("text").toString(), QStringLiteral("Unmute Server"));
        QCOMPARE(rail.serverMenu(owned)[6].toMap().value("iconName").toString(), QStringLiteral("bell"));
    }

    void leavingReportsFailures()
    {
        ServerRailModel rail(c());
        QSignalSpy left(&rail, &ServerRailModel::leaveFinished);
        const QString owls = service->serverNamed("Night Owls").serverId;
        fail("DELETE", QStringLiteral("/api/v1/servers/:id/members/me"), 500, "Try later");
        rail.leaveServer(owls);
        QTRY_COMPARE_WITH_TIMEOUT(left.count(), 1, waitMs);
        QCOMPARE(left.first().at(1).toString(), QStringLiteral("Try later"));
        // The server may leave the store only after the service agreed; a refused request has to
        // keep it in the rail.
        QVERIFY(c().read(serverProvider).find(owls));
        // The staged failure is used up, so this second try reaches the service and the server
        // disappears from the store.
        rail.leaveServer(owls);
        QTRY_COMPARE_WITH_TIMEOUT(left.count(), 2, waitMs);
        QCOMPARE(left.last().at(1).toString(), QString());
        QVERIFY(!c().read(serverProvider).find(owls));
    }

    void memberPanelGroupsTheServersMembers()
    {
        MemberPanelModel panel(c());
        panel.setServerId(service->serverNamed("Corvid Commons").serverId);
        QTRY_VERIFY_WITH_TIMEOUT(!panel.loading(), waitMs);
        const int count = int(service->serverNamed("Corvid Commons").memberIds.size());
        QCOMPARE(panel.memberCount(), count);
        QStringList headers;
        for (const KeyedRow& r : panel.rows()->rows())
            if (r.values[0] == QStringLiteral("header"))
                headers.append(r.values[1].toString());
        QVERIFY2(headers.contains(QStringLiteral("MEMBERS")), qPrintable(headers.join(',')));
        // Each row is either a member or a heading, so the sum proves that no member is missing
        // and none is listed under two headings.
        QCOMPARE(panel.rows()->rows().size(), count + headers.size());

        // The online members' heading is made in C++ and follows a switch of language both ways.
        const auto headings = [&] {
            QStringList out;
            for (const KeyedRow& r : panel.rows()->rows())
                if (r.values[0] == QStringLiteral("header"))
                    out.append(r.values[1].toString());
            return out.join(u',');
        };
        // Kept for the way back: after the switch to German and back to English, the headings must
        // be exactly these again.
        const QString english = headings();
        LanguageController language;
        language.setChosenLocale(QStringLiteral("de"));
        // The headings change some time after the locale does, so both switches are waited for.
        QTRY_VERIFY2_WITH_TIMEOUT(headings().contains(QStringLiteral("MITGLIEDER")), qPrintable(headings()), waitMs);
        language.setChosenLocale(QStringLiteral("en"));
        QTRY_COMPARE_WITH_TIMEOUT(headings(), english, waitMs);
    }

    void perServerProfile()
    {
        const QString commons = service->serverNamed("Corvid Commons").serverId;
        ServerProfileModel profile(c());
        profile.setServerId(commons);
        QSignalSpy finished(&profile, &ServerProfileModel::finished);
        // A blank name sends nothing, reloads and shows the saved state.
        profile.save(QStringLiteral("   "));
        // finished is sent even though there was nothing to save, so a caller waiting for it does
        // not hang on a blank name.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, waitMs);
        QVERIFY(profile.saved());
        QVERIFY(requests("PUT", QStringLiteral("/members/me/profile")).isEmpty());
        profile.save(QStringLiteral(" Raven "));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, waitMs);
        QCOMPARE(bodyOf(requests("PUT", QStringLiteral("/members/me/profile")).last()).value("display_name").toString(),
                 QStringLiteral("Raven"));
        // The request alone is not enough: currentName() must also follow once the saved profile
        // has come back.
        QTRY_COMPARE_WITH_TIMEOUT(profile.currentName(), QStringLiteral("Raven"), waitMs);

        // A failure of the first clearing request skips the second.
        fail("DELETE", QStringLiteral("/api/v1/servers/:id/members/me/avatar"), 500, "Avatar store down");
        // Resetting takes two requests, the avatar first and the profile second. With the avatar
        // refused, the profile must stay untouched so that the server name is not lost halfway.
        profile.resetToGlobal();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 3, waitMs);
        QCOMPARE(profile.status(), QStringLiteral("Avatar store down"));
        QCOMPARE(requests("DELETE", QStringLiteral("/members/me/profile")).size(), 0);
        // The staged failure is spent, so both requests go through and the server's own name is
        // empty again afterwards.
        profile.resetToGlobal();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 4, waitMs);
        QCOMPARE(profile.status(), QStringLiteral("Reset to global"));
        QTRY_COMPARE_WITH_TIMEOUT(profile.currentName(), QString(), waitMs);
    }
};

// QTEST_MAIN supplies main() with an application and its event loop, which the waits need. The moc
// output is included below because the test class is defined in this .cpp file.
QTEST_MAIN(ServerViewModelsTest)
#include "ServerViewModelsTest.moc"
