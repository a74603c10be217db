/*
 * Tests the Unicode emoji catalogue and the picker model that combines it with the custom emoji of
 * the user's servers. Each test gets a fresh development service with a signed-in user. loaded()
 * then creates a model and blocks until its fetch of custom emoji has ended. The model exposes its
 * content as lists of variant maps, which small helpers reduce to string lists for comparison.
 * Recents and skin tone outlive a single model, and one test relies on that.
 */
#include <QSignalSpy>
#include <QtTest>

#include "SignedInApp.h"
#include "shared/widgets/EmojiCatalogue.h"
#include "shared/widgets/EmojiPickerModel.h"

using namespace ch;

namespace {

// A map without the key adds an empty string instead of being skipped, so the result is as long as
// the input and a missing name fails the comparison. titles() and texts() work the same way.
QStringList names(const QVariantList& thumbs)
{
    QStringList out;
    for (const QVariant& t : thumbs)
        out.append(t.toMap().value(QStringLiteral("name")).toString());
    return out;
}

QStringList titles(const QVariantList& sections)
{
    QStringList out;
    for (const QVariant& s : sections)
        out.append(s.toMap().value(QStringLiteral("title")).toString());
    return out;
}

QStringList texts(const QVariantList& emoji)
{
    QStringList out;
    for (const QVariant& e : emoji)
        out.append(e.toMap().value(QStringLiteral("text")).toString());
    return out;
}

} // namespace

class EmojiPickerTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::DevServiceFixture> service;
    // Built from the service, so it is declared after it and destroyed before it.
    std::unique_ptr<test::SignedInApp> app;

    // The properties are set before load() so that the first result is already sorted for the
    // right server. setProperty() does not fail on an undeclared name but adds a dynamic property,
    // so a misspelling here would go unnoticed.
    std::unique_ptr<EmojiPickerModel> loaded(const QString& serverId, bool alwaysFullToken = false)
    {
        auto model = std::make_unique<EmojiPickerModel>();
        model->setProperty("serverId", serverId);
        model->setProperty("alwaysFullToken", alwaysFullToken);
        model->load();
        // Spins the event loop for up to 10 seconds. The QVERIFY macros return without a value and
        // cannot be used in a function that returns a model, so a timeout aborts the run.
        if (!QTest::qWaitFor([&] { return !model->loading(); }, 10000))
            qFatal("usable emoji never loaded");
        return model;
    }
    // Ids come from the service, so tests look them up by name. This server's emoji are searched
    // first, then the other sections; the first match wins, and an unknown name gives an empty
    // string.
    QString emojiId(const EmojiPickerModel& model, const QString& name) const
    {
        QVariantList all = model.ownEmoji();
        for (const QVariant& s : model.otherSections())
            all += s.toMap().value(QStringLiteral("emoji")).toList();
        for (const QVariant& t : all)
            if (t.toMap().value(QStringLiteral("name")).toString() == name)
                return t.toMap().value(QStringLiteral("emojiId")).toString();
        return {};
    }

private slots:
    // Runs for each data row too, so a fault injected into one service cannot reach another test.
    void init()
    {
        service = std::make_unique<test::DevServiceFixture>(test::DevServiceFixture::Seed::Communities);
        app = std::make_unique<test::SignedInApp>(*service, QStringLiteral("demo"), QStringLiteral("corvid-commons"));
    }
    void cleanup()
    {
        // The app goes first because it was built on the running service.
        app.reset();
        service.reset();
    }

    void catalogueReadsGroupsNamesAndTones()
    {
        // Of the eight emoji lines three become entries. The unqualified line is dropped, the
        // toned wave is folded into "waving hand", the pair with two different tones is not
        // listed, and the Component group yields no category.
        const QByteArray data =
            "# group: Smileys & Emotion\n"
            "1F600 ; fully-qualified # \xF0\x9F\x98\x80 E1.0 grinning face\n"
            "263A FE0F ; fully-qualified # \xE2\x98\xBA\xEF\xB8\x8F E0.6 smiling face\n"
            "263A ; unqualified # \xE2\x98\xBA E0.6 smiling face\n"
            "# group: People & Body\n"
            "1F44B ; fully-qualified # \xF0\x9F\x91\x8B E0.6 waving hand\n"
            "1F44B 1F3FD ; fully-qualified # \xF0\x9F\x91\x8B\xF0\x9F\x8F\xBD E1.0 waving hand: medium skin tone\n"
            "1F9D1 1F3FB 200D 1F91D 200D 1F9D1 1F3FF ; fully-qualified # x E12.1 people holding hands: light skin tone, dark skin tone\n"
            "# group: Component\n"
            "1F3FB ; component # \xF0\x9F\x8F\xBB E1.0 light skin tone\n";
        const EmojiCatalogue c = EmojiCatalogue::parse(data);
        QCOMPARE(c.categories().size(), 2);
        QCOMPARE(c.categories()[1].name, QStringLiteral("People & Body"));
        QCOMPARE(c.emoji().size(), 3);
        QCOMPARE(c.emoji()[2].name, QStringLiteral("waving hand"));
        // Tones count from 1 for light (1F3FB), so 3 is medium, 1F3FD.
        QCOMPARE(c.emoji()[2].withTone(3), QStringLiteral("\U0001F44B\U0001F3FD"));
        QCOMPARE(c.emoji()[2].withTone(1), QStringLiteral("\U0001F44B"));  // a tone the data lacks
        // Search ignores case and returns indexes into emoji(): "grinning face" is 0 and "smiling
        // face" is 1.
        QCOMPARE(c.search(QStringLiteral("FACE")), (QList<int>{0, 1}));
        // A toned text leads back to its base entry. The comparison is by address, so find() must
        // point into the catalogue's own list.
        QCOMPARE(c.find(QStringLiteral("\U0001F44B\U0001F3FD")), &c.emoji()[2]);
        // The embedded data: the full set, flags last.
        QVERIFY(EmojiCatalogue::instance().emoji().size() > 1500);
        QCOMPARE(EmojiCatalogue::instance().categories().last().name, QStringLiteral("Flags"));
    }

    void sectionsOfThisAndOtherServers()
    {
        auto model = loaded(app->serverId);
        QCOMPARE(names(model->ownEmoji()), (QStringList{QStringLiteral("corvid"), QStringLiteral("shiny")}));
        // This server's own section must not be repeated among the others.
        QCOMPARE(titles(model->otherSections()),
                 (QStringList{QStringLiteral("Owl Parliament Emoji"), QStringLiteral("Rookery Workshop Emoji")}));
        const QVariantMap thumb = model->ownEmoji().first().toMap();
        QCOMPARE(thumb.value(QStringLiteral("tooltip")).toString(), QStringLiteral(":corvid:"));
        // The image address handed to the view is complete, beginning with the service's base URL.
        QVERIFY(thumb.value(QStringLiteral("url")).toString().startsWith(app->csUrl));

        // Without a server every custom emoji stands under its own server.
        auto anywhere = loaded(QString());
        QVERIFY(anywhere->ownEmoji().isEmpty());
        // Two other servers plus the one that counted as this server above.
        QCOMPARE(titles(anywhere->otherSections()).size(), 3);
        QVERIFY(titles(anywhere->otherSections()).contains(QStringLiteral("Corvid Commons Emoji")));
    }

    // The short form ":corvid:" is expected only when the emoji belongs to the current server and
    // the full token is not demanded. The other rows expect "<:corvid:id>" or its like, which
    // names the emoji by id.
    void pickTexts_data()
    {
        QTest::addColumn<bool>("withServer");
        QTest::addColumn<bool>("alwaysFullToken");
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<bool>("shortcode");
        QTest::newRow("this server's, for the composer") << true << false << "corvid" << true;
        QTest::newRow("this server's, as a reaction") << true << true << "corvid" << false;
        QTest::newRow("another server's") << true << false << "anvil" << false;
        QTest::newRow("no server") << false << false << "corvid" << false;
    }
    void pickTexts()
    {
        QFETCH(bool, withServer);
        QFETCH(bool, alwaysFullToken);
        QFETCH(QString, emoji);
        QFETCH(bool, shortcode);
        auto model = loaded(withServer ? app->serverId : QString(), alwaysFullToken);
        const QString id = emojiId(*model, emoji);
        // Without this check a missing emoji would be compared with an empty id, and the failure
        // would be harder to read.
        QVERIFY(!id.isEmpty());
        QCOMPARE(model->customPickText(id),
                 shortcode ? QStringLiteral(":%1:").arg(emoji) : QStringLiteral("<:%1:%2>").arg(emoji, id));
    }

    void queryFiltersCustomAtOnceAndSearchesUnicodeLater()
    {
        auto model = loaded(app->serverId);
        model->setQuery(QStringLiteral("   "));
        QCOMPARE(model->query(), QString());  // blanks keep the browse view

        // The blanks are trimmed and case is ignored, so "SH" keeps "shiny" and drops "corvid". A
        // section with no match disappears entirely instead of staying as an empty title.
        model->setQuery(QStringLiteral(" SH "));
        QCOMPARE(names(model->ownEmoji()), QStringList{QStringLiteral("shiny")});
        QVERIFY(model->otherSections().isEmpty());
        // Custom emoji are filtered inside setQuery(), whereas the Unicode search is still pending
        // when it returns.
        QVERIFY(model->searchPending());
        QVERIFY(model->unicodeResults().isEmpty());

        // A newer query overtakes the pending search: only its results ever show.
        model->setQuery(QStringLiteral("grinning"));
        QSignalSpy unicode(model.get(), &EmojiPickerModel::unicodeChanged);
        QTRY_VERIFY(!model->searchPending());
        QVERIFY(!model->unicodeResults().isEmpty());
        for (const QVariant& r : model->unicodeResults())
            QVERIFY(r.toMap().value(QStringLiteral("name")).toString().contains(QStringLiteral("grinning")));
        QVERIFY(texts(model->unicodeResults()).contains(QStringLiteral("\U0001F600")));
        QVERIFY(model->ownEmoji().isEmpty());

        model->setQuery(QStringLiteral("zzzz-nothing"));
        QTRY_VERIFY(!model->searchPending());
        QVERIFY(model->unicodeResults().isEmpty());

        model->setQuery(QString());
        // Clearing the query ends the pending state at once, with no wait, and the browse view is
        // back.
        QVERIFY(!model->searchPending());
        QCOMPARE(model->ownEmoji().size(), 2);
    }

    void recentsAreKeptNewestFirst()
    {
        const QList<EmojiCatalogue::Emoji>& all = EmojiCatalogue::instance().emoji();
        {
            // The inner scope destroys this model before the next one is created, so what the
            // second one finds must have been stored outside the model.
            EmojiPickerModel model;
            // Category 0 holds the recents; the test needs it to be empty at the start.
            QVERIFY(model.categoryEmoji(0).isEmpty());
            for (int i = 0; i < 30; ++i)
                model.rememberRecent(all[i].text);
            // After the loop the order is 29, 28, 27 and so on. Remembering 5 again gives 5, 29,
            // 28, with no second copy further down.
            model.rememberRecent(all[5].text);  // again: moves to the front
            QCOMPARE(model.recents().size(), EmojiPickerModel::maxRecents);
            QCOMPARE(model.recents().first(), all[5].text);
            QCOMPARE(model.recents()[1], all[29].text);
            // The oldest entry has been pushed out, which holds only while maxRecents is below the
            // 30 texts added.
            QVERIFY(!model.recents().contains(all[0].text));
            model.setSkinTone(2);
        }
        // Another opening of the picker finds them, and the tone.
        EmojiPickerModel reopened;
        QCOMPARE(texts(reopened.categoryEmoji(0)).first(), all[5].text);
        QCOMPARE(reopened.skinTone(), 2);
        const auto waving = std::find_if(all.begin(), all.end(), [](const auto& e) { return e.name == QLatin1String("waving hand"); });
        QVERIFY(waving != all.end());
        // The model's categories are shifted by one against the catalogue's because slot 0 is the
        // recents. The stored tone 2 turns the plain wave into 1F44B 1F3FC.
        QVERIFY(texts(reopened.categoryEmoji(waving->category + 1)).contains(QStringLiteral("\U0001F44B\U0001F3FC")));
    }

    void aFailedLoadLeavesTheCatalogue()
    {
        service->control().injectFault({"GET", QStringLiteral("/api/v1/me/usable-emojis"), {}, 1, 0, false,
                                        devservice::Reply::error(500, QStringLiteral("down"), QStringLiteral("x"))});
        // That this returns at all shows that loading() ends after a failed request too.
        auto model = loaded(app->serverId);
        QVERIFY(model->ownEmoji().isEmpty());
        QVERIFY(model->otherSections().isEmpty());
        // The extra category is the recents slot; the Unicode part does not depend on the service.
        QCOMPARE(model->categories().size(), EmojiCatalogue::instance().categories().size() + 1);
        QVERIFY(!model->categoryEmoji(1).isEmpty());
    }
};

// Runs with a QCoreApplication only, so neither the model nor the catalogue may come to need a
// window system.
QTEST_GUILESS_MAIN(EmojiPickerTest)
#include "EmojiPickerTest.moc"
