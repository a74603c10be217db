#include <QPointer>
#include <QQuickItem>
#include <QtTest>

#include "QmlModules.h"
#include "devservice/world/MessageData.h"
#include "devservice/world/ServerData.h"
#include "features/chat/ChatScreenModel.h"
#include "features/presence/PresenceNotifier.h"
#include "models/UserIdentity.h"
#include "support/ChatScreenFixture.h"
#include "shared/widgets/message_views/MessageTextItem.h"
#include "features/conversation/ConversationHarness.h"

using namespace ch;
using namespace ch::test;

// The chat screen on the demo world's channel of every message kind, as the app shows it.
class ChatScreenTest : public QObject, ChatScreenFixture {
    Q_OBJECT

    devservice::MessageData& data() { return fixture->world().part<devservice::MessageData>(); }
    ChatScreenModel* model() { return screen->property("model").value<ChatScreenModel*>(); }
    const devservice::StoredMessage* find(const QString& content)
    {
        for (const devservice::StoredMessage& m : data().messages(channelId))
            if (m.content.startsWith(content))
                return &m;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // Tall enough that every row of the channel is made.
        QVERIFY(openScreen(QStringLiteral("every-kind"), QSize(1100, 7000)));
        QVERIFY(QTest::qWaitFor([&] { return model() && !model()->isLoading() && model()->messages()->rowCount() > 10; }, 10000));
        QTest::qWait(300);
    }

    void cleanupTestCase() { closeScreen(); }

    void setsTheActiveConversation()
    {
        const auto active = demo->container->read(activeConversationProvider);
        QVERIFY(active.has_value());
        QCOMPARE(conversationIdOf(*active), channelId);
    }

    // Every kind of the channel has its view.
    void showsEveryKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("atLeast");
        QTest::newRow("messages") << "messageItem" << 15;
        QTest::newRow("text") << "messageText" << 10;
        QTest::newRow("reply") << "replyPreview" << 1;
        QTest::newRow("forward") << "forwardedBanner" << 1;
        QTest::newRow("call") << "callChip" << 1;
        QTest::newRow("reactions") << "reactionPills" << 1;
        QTest::newRow("image") << "attachmentImage" << 1;
        QTest::newRow("files") << "attachmentFile" << 2;
        QTest::newRow("voice") << "voiceMessagePlayer" << 1;
        QTest::newRow("audio") << "audioPlayer" << 1;
        QTest::newRow("video") << "attachmentVideo" << 1;
        QTest::newRow("invite card") << "inviteAction" << 1;
        QTest::newRow("code copy") << "copyCode" << 2;
        QTest::newRow("user mention") << "mentionUserRef" << 1;
        QTest::newRow("video link card") << "videoCard" << 1;
    }
    void showsEveryKind()
    {
        QFETCH(QString, name);
        QFETCH(int, atLeast);
        QVERIFY(QTest::qWaitFor([&] { return visibleQuickItems(screen, name).size() >= atLeast; }, 15000));
    }

    // A call record is a chip 12 px in from the list's left edge, not a row with an avatar.
    void callChipSitsTwelvePixelsIn()
    {
        QQuickItem* chip = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            const QList<QQuickItem*> chips = visibleQuickItems(screen, QStringLiteral("callChip"));
            chip = chips.isEmpty() ? nullptr : chips.first();
            return chip != nullptr;
        }, 15000));
        const QList<QQuickItem*> lists = visibleQuickItems(screen, QStringLiteral("messageList"));
        QVERIFY(!lists.isEmpty());
        QCOMPARE(chip->mapToItem(lists.first(), QPointF()).x(), 12.0);
    }

    void authorsHaveTheirMemberNames()
    {
        QStringList names;
        for (QQuickItem* item : visibleQuickItems(screen, QStringLiteral("authorName")))
            names.append(item->property("text").toString());
        QVERIFY(names.contains(QStringLiteral("Magpie")));
        QVERIFY(names.contains(QStringLiteral("Jackdaw")));
    }

    // The people a host hands over (a direct message's members) have names from the same users:
    // the display name, else the handle; renamed, the new name; handed over no more, they have none.
    void knownUsersGiveTheirNames()
    {
        const User named(QStringLiteral("known-1"), QStringLiteral("rook"), QStringLiteral("Rook"));
        const User bare(QStringLiteral("known-2"), QStringLiteral("crow"), QString());
        model()->setKnownUsers({{named.userId(), QVariant::fromValue(named)}, {bare.userId(), QVariant::fromValue(bare)}});
        QCOMPARE(model()->memberNames().names.value(QStringLiteral("known-1")), QStringLiteral("Rook"));
        QCOMPARE(model()->memberNames().names.value(QStringLiteral("known-2")), QStringLiteral("crow"));
        // Renamed, they show the new name.
        const User renamed(named.userId(), named.globalHandle(), QStringLiteral("Raven"));
        model()->setKnownUsers({{renamed.userId(), QVariant::fromValue(renamed)}});
        QCOMPARE(model()->memberNames().names.value(QStringLiteral("known-1")), QStringLiteral("Raven"));
        model()->setKnownUsers({});
        QVERIFY(!model()->memberNames().names.contains(QStringLiteral("known-1")));
    }

    // An author's avatar is a user target whose dot follows live presence (not the status the
    // message carried), and the name alone, not the time beside it, opens the author's menu.
    void authorsAreUserTargetsWithLivePresence()
    {
        const devservice::User* magpie = fixture->world().userByHandle(QStringLiteral("magpie"));
        QVERIFY(magpie);
        QQuickItem* avatar = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            for (QQuickItem* target : visibleQuickItems(screen, QStringLiteral("userTarget")))
                for (QQuickItem* picture : visibleQuickItems(target, QStringLiteral("memberPicture")))
                    if (target->property("identity").value<UserIdentity>().userId == magpie->userId)
                        avatar = picture->parentItem();
            return avatar != nullptr;
        }, 5000));
        const QList<QQuickItem*> dots = visibleQuickItems(avatar, QStringLiteral("presenceIndicator"));
        QCOMPARE(dots.size(), 1);
        auto& presence = demo->container->read(presenceNotifierProvider.notifier());
        presence.applyPresence(magpie->userId, UserStatus::dnd);
        QTRY_COMPARE(dots.first()->property("status").toString(), QStringLiteral("dnd"));
        presence.applyPresence(magpie->userId, UserStatus::idle);
        QTRY_COMPARE(dots.first()->property("status").toString(), QStringLiteral("idle"));

        QList<QQuickItem*> names = visibleQuickItems(screen, QStringLiteral("authorTarget"));
        QVERIFY(!names.isEmpty());
        for (QQuickItem* name : names) {
            QQuickItem* line = name->parentItem()->parentItem();
            QVERIFY(name->width() > 10);
            QVERIFY2(name->width() < line->implicitWidth() - 20, qPrintable(QString::number(name->width())));
        }
    }

    // The avatar sits in the gutter, left of the author line it comes with: a tap on it still
    // reaches its user target and opens the author's hover card.
    void aTapOnAnAuthorsAvatarOpensTheirCard()
    {
        QQuickItem* target = nullptr;
        for (QQuickItem* candidate : visibleQuickItems(screen, QStringLiteral("userTarget")))
            if (!visibleQuickItems(candidate, QStringLiteral("memberPicture")).isEmpty()) {
                target = candidate;
                break;
            }
        QVERIFY(target);
        QVERIFY(!target->property("cardShowing").toBool());
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centreOf(target));
        QTRY_VERIFY(target->property("cardShowing").toBool());
        QMetaObject::invokeMethod(target, "hide");
        QTRY_VERIFY(!target->property("cardShowing").toBool());
    }

    // The image attachments are fetched the way the client fetches them (the download address
    // from the community server, then the signed storage address) and keep their own shape: a
    // 16:9 landscape and a tall portrait.
    void imageAttachmentsLoadInTheirShape()
    {
        QList<QQuickItem*> images;
        QVERIFY(QTest::qWaitFor([&] {
            images = visibleQuickItems(screen, QStringLiteral("attachmentImage"));
            return images.size() == 2 && images[0]->property("shown").toBool() && images[1]->property("shown").toBool();
        }, 15000));
        QList<double> ratios;
        for (QQuickItem* image : images) {
            QVERIFY(visibleQuickItems(image, QStringLiteral("brokenImage")).isEmpty());
            ratios.append(image->width() / image->height());
        }
        std::sort(ratios.begin(), ratios.end());
        QVERIFY2(std::abs(ratios[0] - 180.0 / 300.0) < 0.02, qPrintable(QString::number(ratios[0])));
        QVERIFY2(std::abs(ratios[1] - 16.0 / 9.0) < 0.02, qPrintable(QString::number(ratios[1])));
    }

    // The players get their attachment and its address before they ask for it: the audio file
    // opens at once and shows its length, the voice message opens and plays on a tap.
    void thePlayersOpenTheDemoMedia()
    {
        QList<QQuickItem*> durations;
        QVERIFY(QTest::qWaitFor([&] {
            durations = visibleQuickItems(screen, QStringLiteral("audioDuration"));
            return durations.size() == 1 && durations[0]->property("text").toString() == QLatin1String("00:03");
        }, 15000));
        const QList<QQuickItem*> voices = visibleQuickItems(screen, QStringLiteral("voiceMessagePlayer"));
        QCOMPARE(voices.size(), 1);
        QQuickItem* times = visibleQuickItems(voices[0], QStringLiteral("voiceTimes")).value(0);
        QVERIFY(times);
        QCOMPARE(times->property("text").toString(), QStringLiteral("0:00 / 0:02"));
        QVERIFY(QMetaObject::invokeMethod(voices[0], "togglePlay"));
        QVERIFY(QTest::qWaitFor([&] { return voices[0]->property("loading").toBool(); }, 2000));
        QVERIFY(QTest::qWaitFor([&] { return !voices[0]->property("loading").toBool(); }, 10000));
        QVERIFY(!voices[0]->property("failed").toBool());
    }

    // The user mention is the inline reference, laid over the room its text keeps.
    void mentionsAreUserReferences()
    {
        QQuickItem* ref = nullptr;
        QVERIFY(QTest::qWaitFor([&] {
            for (QQuickItem* holder : visibleQuickItems(screen, QStringLiteral("mentionUserRef")))
                for (QQuickItem* item : visibleQuickItems(holder, QStringLiteral("userRefName")))
                    ref = item;
            return ref != nullptr;
        }, 5000));
        QCOMPARE(ref->property("text").toString(), QStringLiteral("Demo"));
    }

    // The service names the role and channel mentions of a text as it names users: the client
    // gets them with the message and shows the role's and the channel's names.
    void roleAndChannelMentionsShowTheirNames()
    {
        const devservice::StoredMessage* stored = find(QStringLiteral("Hey @"));
        QVERIFY(stored);
        const ConversationRef ref = CsChannelRef{channelId, serverId};
        std::optional<Message> received;
        for (const Message& m : demo->state(ref).messages)
            if (m.messageId() == stored->messageId)
                received = m;
        QVERIFY(received);
        QStringList mentions;
        for (const MentionEntity& m : received->mentions())
            mentions.append(QStringLiteral("%1 %2 %3").arg(m.type() == MentionType::user ? "user"
                                                             : m.type() == MentionType::role ? "role"
                                                             : m.type() == MentionType::channel ? "channel" : "other",
                                                             m.name(), m.color().value_or("-")));
        QCOMPARE(mentions, (QStringList{"user Demo -", "role Night Watch #29B6F6", "channel general -"}));

        QStringList shown;
        QVERIFY(QTest::qWaitFor([&] {
            shown.clear();
            for (QQuickItem* text : visibleQuickItems(screen, QStringLiteral("messageText")))
                shown.append(qobject_cast<MessageTextItem*>(text)->layoutText());
            return shown.join('\n').contains(QStringLiteral("Night Watch"));
        }, 5000));
        const QString all = shown.join('\n');
        QVERIFY2(all.contains(QStringLiteral("\u2009@Night Watch\u2009")), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("\u2009#general\u2009")));
        QVERIFY(!all.contains(QStringLiteral("@role")));
        QVERIFY(!all.contains(QStringLiteral("#channel")));
    }

    // A role of another server is not named, nor a channel of a direct message's text.
    void mentionsOfOtherServersStayUnnamed()
    {
        devservice::ServerData& servers = fixture->world().part<devservice::ServerData>();
        QString otherServer;
        for (devservice::CommunityServer& s : fixture->world().servers())
            if (s.serverId != serverId)
                otherServer = s.serverId;
        QVERIFY(!otherServer.isEmpty());
        const QString foreign = servers.addRole(otherServer, QStringLiteral("Elsewhere"), 0, 0x123456).roleId;
        const QJsonArray mentions = data().mentionsIn("@&" + foreign + " and @&" + foreign, channelId);
        QVERIFY(mentions.isEmpty());
        const QJsonArray twice = data().mentionsIn("#" + channelId + " #" + channelId, channelId);
        QCOMPARE(twice.size(), 1);
        QCOMPARE(twice.first().toObject().value("name").toString(), QStringLiteral("every-kind"));
        QVERIFY(data().mentionsIn("#" + channelId, QStringLiteral("no-such-channel")).isEmpty());
    }

    // The spin reveal over the window: the best roll, shown until a tap ends it.
    void raritySpinRevealEndsOnATap()
    {
        QVariant overlay;
        const QVariantList rolls{QVariantMap{{"name", "fire"}, {"rarity", "green"}, {"grapheme", "\U0001F525"}},
                                 QVariantMap{{"name", "corvid"}, {"rarity", "purple"}}};
        QVERIFY(QMetaObject::invokeMethod(screen, "showRaritySpinReveal", Q_RETURN_ARG(QVariant, overlay),
                                          Q_ARG(QVariant, QVariant(rolls))));
        QPointer<QQuickItem> reveal = overlay.value<QQuickItem*>();
        QVERIFY(reveal);
        QCOMPARE(reveal->property("tier").toInt(), 3);
        QVERIFY(!visibleQuickItems(reveal, QStringLiteral("spinColumn")).isEmpty());
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(500, 300));
        QTRY_VERIFY(!reveal);

        QVERIFY(QMetaObject::invokeMethod(screen, "showRaritySpinReveal", Q_RETURN_ARG(QVariant, overlay),
                                          Q_ARG(QVariant, QVariant(QVariantList{}))));
        QVERIFY(overlay.isNull() || !overlay.value<QQuickItem*>());
    }

    // A message's pills: the one under the pointer tells who reacted, and a tap on it takes the
    // user's reaction back on the service, a second tap adds it again; a press between pills
    // changes nothing.
    void reactionPillsTellWhoAndToggle()
    {
        const devservice::StoredMessage* hello = find(QStringLiteral("Welcome to **every-kind**"));
        const devservice::User* me = fixture->world().userByHandle(QStringLiteral("demo"));
        QVERIFY(hello && me);
        QQuickItem* pills = nullptr;
        for (QQuickItem* row : visibleQuickItems(screen, QStringLiteral("messageItem")))
            if (row->property("row").toMap().value(QStringLiteral("messageId")).toString() == hello->messageId)
                pills = findVisibleQuickItem(row, QStringLiteral("reactionPills"));
        QVERIFY(pills);
        QCOMPARE(pills->property("count").toInt(), 2);
        const auto first = [&] { return pills->property("pills").toList().value(0).toMap(); };
        QCOMPARE(first().value("key").toString(), QStringLiteral("\U0001F44D"));
        QCOMPARE(first().value("count").toInt(), 3);
        QVERIFY(first().value("mine").toBool());
        const auto mine = [&] {
            const devservice::StoredMessage* now = data().message(hello->messageId);
            return now->reactions.value(0).userIds.contains(me->userId);
        };

        QRectF place;
        QMetaObject::invokeMethod(pills, "pillRect", Q_RETURN_ARG(QRectF, place), Q_ARG(int, 0));
        const QPoint at = pills->mapToScene(place.center()).toPoint();
        QTest::mouseMove(view.get(), at);
        QTRY_COMPARE(pills->property("hoveredIndex").toInt(), 0);
        QTRY_VERIFY(popupTexts(view->contentItem()).contains(QStringLiteral("Magpie, Jackdaw and Demo reacted with \U0001F44D")));

        QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(!mine());
        QTRY_VERIFY(!first().value("mine").toBool());

        QTest::mouseClick(view.get(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(mine());
        QTRY_VERIFY(first().value("mine").toBool());

        // Between two pills the press is the row's: nothing changes.
        QRectF second;
        QMetaObject::invokeMethod(pills, "pillRect", Q_RETURN_ARG(QRectF, second), Q_ARG(int, 1));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, pills->mapToScene(QPointF(second.left() - 2, second.center().y())).toPoint());
        QTest::qWait(200);
        QVERIFY(mine());
        QVERIFY(first().value("mine").toBool());
    }

    void editAndReplyStartInTheConversation()
    {
        const devservice::StoredMessage* own = find(QStringLiteral("Photos from"));
        QVERIFY(own);
        model()->edit(own->messageId);
        const ConversationRef ref = CsChannelRef{channelId, serverId};
        QCOMPARE(demo->state(ref).editingMessage->messageId(), own->messageId);
        model()->reply(own->messageId);
        QCOMPARE(demo->state(ref).replyingToMessage->messageId(), own->messageId);
    }

    // A translation that answers after the screen moved to another channel lands nowhere; asked
    // again in its own channel, it shows.
    void aLateTranslationStaysWithItsConversation()
    {
        const devservice::StoredMessage* own = find(QStringLiteral("Photos from"));
        QVERIFY(own);
        const QString messageId = own->messageId;
        fixture->control().injectFault(
            devservice::Fault{"POST", QStringLiteral("/api/v1/messages/*/translate"), {}, 1, 800, false, std::nullopt});
        model()->translate(messageId);
        QVERIFY(model()->messages()->translation(messageId));
        const QString everyKind = channelId;
        const QString general = fixture->channelOf(QStringLiteral("Corvid Commons"), QStringLiteral("general"));
        screen->setProperty("channelId", general);
        QTRY_VERIFY(model()->key() && conversationIdOf(*model()->key()) == general && !model()->isLoading());
        QTest::qWait(1500);
        QVERIFY(!model()->messages()->translation(messageId));
        screen->setProperty("channelId", everyKind);
        QTRY_VERIFY(!model()->isLoading() && model()->messages()->rowCount() > 10);
        model()->translate(messageId);
        QTRY_VERIFY(model()->messages()->translation(messageId)
                    && model()->messages()->translation(messageId)->status == RowTranslation::Status::Held);
        fixture->control().clearFaults();
    }
};

QTEST_MAIN(ChatScreenTest)
#include "ChatScreenTest.moc"
