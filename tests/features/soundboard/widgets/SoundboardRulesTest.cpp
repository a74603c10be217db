// What the soundboard views decide by rule: which sounds the panel lists and in which order, the
// favourites list a toggle sends, the edit dialog's patch, the upload's content type and error
// wording, and the small size and loudness formats.

#include "features/soundboard/widgets/SoundboardRules.h"

#include "core/api/ApiError.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;
using namespace ch::soundboardrules;

namespace {

// Fills the fields the rules look at and leaves the rest at their defaults. The status is "ready"
// unless given, so a test passes "processing" to get a sound that the lists must leave out.
SoundboardSound sound(const QString& id, const QString& name, const QString& status = QStringLiteral("ready"))
{
    SoundboardSound s;
    s.soundId = id;
    s.name = name;
    s.emoji = QStringLiteral("🔊");
    s.status = status;
    return s;
}

// Sets only the id and the position. All other fields keep their defaults, so two entries built
// here compare equal exactly when these two agree.
SoundboardFavoriteEntry favorite(const QString& id, qint64 position)
{
    return SoundboardFavoriteEntry{}.copyWith({.soundId = id, .position = position});
}

// Keeps order and duplicates, so comparing the ids also checks the sorting and catches a sound
// listed twice.
QStringList idsOf(const QList<SoundboardSound>& sounds)
{
    QStringList out;
    for (const SoundboardSound& s : sounds)
        out << s.soundId;
    return out;
}

} // namespace

// The rules are plain functions over values, so no service, client or event loop is needed and
// each check is immediate. Tests with a _data partner run once per row, and the names in QFETCH
// must match the columns added there.
class SoundboardRulesTest : public QObject {
    Q_OBJECT

private slots:
    void searchMatchesReadySoundsByName_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        // Sound "c" is still processing and is therefore missing.
        QTest::newRow("empty shows every ready sound") << "" << QStringList{"a", "b", "d"};
        QTest::newRow("lower-cased query") << "caw" << QStringList{"a"};
        QTest::newRow("part of a name") << "o" << QStringList{"b", "d"};
        // The query is not trimmed: " shot" is found inside "Rim shot" because of the blank
        // between the words.
        QTest::newRow("leading blank matches only names with it") << " shot" << QStringList{"b"};
        QTest::newRow("no match") << "zzz" << QStringList{};
    }
    void searchMatchesReadySoundsByName()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        // "Caw too" would match the empty query, "caw" and "o" by name, so a filter that ignored
        // the status would fail in three rows.
        const QList<SoundboardSound> sounds{sound("a", "Caw"), sound("b", "Rim shot"),
                                            sound("c", "Caw too", "processing"), sound("d", "Hoot")};
        QCOMPARE(idsOf(filterSounds(sounds, query)), ids);
    }

    void favouritesFollowTheirPositions()
    {
        SoundboardLibrary library;
        library.serverSounds = {sound("s1", "One"), sound("s2", "Two"), sound("dup", "Server copy"),
                                sound("pending", "Pending", "processing")};
        library.mySounds = {sound("dup", "Own copy")};
        // Listed out of order on purpose of the sort, with one id that has no sound and one whose
        // sound is not ready.
        library.favorites = {favorite("s2", 3), favorite("gone", 1), favorite("s1", 5), favorite("dup", 2),
                             favorite("pending", 4)};
        const auto shown = favoriteSounds(library, {});
        // By position the entries run gone 1, dup 2, s2 3, pending 4, s1 5. The first has no sound
        // and the fourth is not ready, which leaves dup, s2, s1.
        QCOMPARE(idsOf(shown), (QStringList{"dup", "s2", "s1"}));
        QCOMPARE(shown[0].name, QStringLiteral("Own copy"));  // an own sound stands for the server's
        QCOMPARE(idsOf(favoriteSounds(library, "two")), QStringList{"s2"});
        // Only the entries are consulted, so an id counts as a favourite even when no sound in the
        // library belongs to it.
        QVERIFY(isFavorite(library, "gone"));
        QVERIFY(!isFavorite(library, "s3"));
    }

    void toggleSendsTheWholeListRenumbered()
    {
        // The positions start at 4 and have gaps, so the result shows whether they are numbered
        // afresh or merely continued.
        const QList<SoundboardFavoriteEntry> three{favorite("a", 4), favorite("gone", 7), favorite("c", 9)};
        const auto added = toggledFavorites(three, "d");
        // The old order is kept, the new id goes to the end and the positions become 1 to 4.
        // "gone" stays in, although a toggle of another sound might seem a chance to drop it.
        QCOMPARE(added, (QList<SoundboardFavoriteEntry>{favorite("a", 1), favorite("gone", 2), favorite("c", 3),
                                                        favorite("d", 4)}));
        // Removing the second entry closes the gap: c moves from 3 to 2 and d from 4 to 3.
        const auto removed = toggledFavorites(added, "gone");
        QCOMPARE(removed, (QList<SoundboardFavoriteEntry>{favorite("a", 1), favorite("c", 2), favorite("d", 3)}));
        // Removal takes out every entry with the id, so a list that holds it twice ends up empty.
        QCOMPARE(toggledFavorites({favorite("x", 1), favorite("x", 2)}, "x"), QList<SoundboardFavoriteEntry>{});
    }

    void otherServersAreGroupedByServer()
    {
        // Adds the owning server to a sound. Passing no server name stands for a server that is
        // known by its id alone.
        auto of = [](const QString& id, const QString& name, std::optional<QString> server, std::optional<QString> serverName,
                     const QString& status = QStringLiteral("ready")) {
            SoundboardSound s = sound(id, name, status);
            s.serverId = server;
            s.serverName = serverName;
            return s;
        };
        // Sound 1 belongs to the current server, 3 has a server without a name, and 5 is not ready
        // although its server has other sounds to show.
        const QList<SoundboardSound> usable{of("1", "Caw", "here", "Here"),        of("2", "Hoot", "b", "Barn"),
                                            of("3", "Screech", "c", std::nullopt), of("4", "Owl", "b", "Barn"),
                                            of("5", "Late", "b", "Barn", "processing")};
        auto groups = otherServerGroups(usable, "here", {});
        // The current server gets no group, which leaves "b" with two ready sounds and "c" with
        // one.
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].title, QStringLiteral("Barn"));
        QCOMPARE(idsOf(groups[0].sounds), (QStringList{"2", "4"}));
        // Without a name the group is titled with the server's id.
        QCOMPARE(groups[1].title, QStringLiteral("c"));
        // The query matches the server's name as well.
        groups = otherServerGroups(usable, "here", "barn");
        QCOMPARE(groups.size(), 1);
        // Neither "Hoot" nor "Owl" contains "barn", so both are here through the server's name,
        // which keeps the whole group.
        QCOMPARE(groups[0].sounds.size(), 2);
        // "Caw" exists only on the current server, and a group left without sounds is not listed,
        // so the result is empty.
        QVERIFY(otherServerGroups(usable, "here", "caw").isEmpty());
    }

    void editSendsOnlyWhatChanged_data()
    {
        QTest::addColumn<double>("storedVolume");
        QTest::addColumn<QString>("nameText");
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<double>("volume");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no change sends the name") << 1.0 << "Caw" << "🐦" << 1.0 << QByteArray(R"({"name":"Caw"})");
        // The name is trimmed before it is judged. Three blanks become nothing, so the name is
        // left out, and with no other change the patch is an empty object.
        QTest::newRow("cleared name is not sent") << 1.0 << "   " << "🐦" << 1.0 << QByteArray("{}");
        QTest::newRow("trimmed name") << 1.0 << "  Kraa " << "🐦" << 1.0 << QByteArray(R"({"name":"Kraa"})");
        QTest::newRow("emoji and volume") << 1.0 << "Caw" << "🦉" << 0.5 << QByteArray(R"({"name":"Caw","emoji":"🦉","volume":0.5})");
        // The stored 2.5 lies above the limit, so the dialog holds 2.0. That differs from the
        // stored value, and the volume is sent although only the limit changed it.
        QTest::newRow("out-of-range volume sends the held value") << 2.5 << "Caw" << "🐦" << 2.0
                                                                   << QByteArray(R"({"name":"Caw","volume":2.0})");
    }
    void editSendsOnlyWhatChanged()
    {
        QFETCH(double, storedVolume);
        QFETCH(QString, nameText);
        QFETCH(QString, emoji);
        QFETCH(double, volume);
        QFETCH(QByteArray, json);
        SoundboardSound s = sound("a", "Caw");
        s.emoji = QStringLiteral("🐦");
        s.volume = storedVolume;
        // Values up to 2.0 pass unchanged; anything above is cut to 2.0.
        QCOMPARE(editableVolume(s), std::min(storedVolume, 2.0));
        // The comparison is byte by byte, so the order of the keys and the written form of
        // numbers, such as 2.0, are part of what is checked.
        QCOMPARE(QByteArray::fromStdString(editPatch(s, nameText, emoji, volume).toJson().dump()), json);
    }

    void contentTypes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("type");
        QTest::newRow("upper-case mp3") << "Clip.MP3" << "audio/mpeg";
        QTest::newRow("ogg") << "a.ogg" << "audio/ogg";
        // Only the part after the last dot counts, so the ".b" is ignored.
        QTest::newRow("wav") << "a.b.wav" << "audio/wav";
        QTest::newRow("flac") << "a.flac" << "audio/flac";
        QTest::newRow("m4a") << "a.m4a" << "audio/mp4";
        QTest::newRow("mp4") << "a.mp4" << "video/mp4";
        QTest::newRow("webm") << "a.webm" << "video/webm";
        QTest::newRow("mov") << "Intro.MOV" << "video/quicktime";
        // Unknown, missing and empty names all end in the general binary type, so an upload has a
        // content type in every case.
        QTest::newRow("unknown") << "a.txt" << "application/octet-stream";
        QTest::newRow("no extension") << "README" << "application/octet-stream";
        QTest::newRow("empty") << "" << "application/octet-stream";
    }
    void contentTypes()
    {
        QFETCH(QString, file);
        QFETCH(QString, type);
        QCOMPARE(mimeFor(file), type);
    }

    void videoPreviewExtension()
    {
        // The extension comes back in lower case, and a name without one is treated as mp4.
        QCOMPARE(videoExtension("Intro.MOV"), QStringLiteral("mov"));
        QCOMPARE(videoExtension("clip"), QStringLiteral("mp4"));
    }

    void errorWordingFollowsItsPrecedence_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("text");
        QTest::newRow("virus") << "ApiHttpError(422): virus found" << "File rejected: virus detected";
        // The text holds "malware", "413" and "too large" together; the virus wording wins because
        // it is tested first.
        QTest::newRow("malware before size") << "413 malware too large" << "File rejected: virus detected";
        // "413" and "duration" both match here, and the size is tested before the length. No limit
        // is passed, so the wording names 8 MB.
        QTest::newRow("413 before duration") << "ApiHttpError(413): duration" << "File too large (max 8 MB)";
        QTest::newRow("too_large") << "code: file_too_large" << "File too large (max 8 MB)";
        QTest::newRow("too long") << "The clip is too long" << "Clip too long (max 5 min source)";
        QTest::newRow("duration") << "bad duration" << "Clip too long (max 5 min source)";
        // The words are matched in lower case only, so "VIRUS" falls through to the general
        // wording.
        QTest::newRow("case as written") << "VIRUS" << "Processing failed. Try again.";
        QTest::newRow("anything else") << "ApiNetworkError: refused" << "Processing failed. Try again.";
        QTest::newRow("empty") << "" << "Processing failed. Try again.";
    }
    void errorWordingFollowsItsPrecedence()
    {
        QFETCH(QString, subject);
        QFETCH(QString, text);
        QCOMPARE(uploadErrorText(subject), text);
    }

    void tooLargeNamesTheKnownLimit()
    {
        // The limit is given in bytes: 2 * 1048576 divided by 1048576 gives 2.0, written with one
        // decimal, unlike the plain "8 MB" used when no limit is known.
        QCOMPARE(uploadErrorText("413", 2 * 1048576), QStringLiteral("File too large (max 2.0 MB)"));
    }

    void errorSubjectOfRestErrors()
    {
        const ApiError error(ApiHttpError{413, QStringLiteral("The clip is too large"), QStringLiteral("file_too_large"), {}});
        // uploadErrorText() looks for words and the status number in this subject, so both the 413
        // and the server's message have to survive the conversion.
        const QString subject = errorSubject(std::make_exception_ptr(error));
        QVERIFY2(subject.contains("413") && subject.contains("too large"), qPrintable(subject));
        // A null exception pointer gives an empty subject and is not rethrown; uploadErrorText()
        // then answers with its general wording.
        QCOMPARE(errorSubject({}), QString());
    }

    void smallFormats_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("64 KiB") << "size" << 65536.0 << "64 KB";
        // 983040 / 1024 = 960. Below 1048576 bytes the size is given in whole KB, and from that
        // value on in MB with one decimal.
        QTest::newRow("one step below 1 MiB") << "size" << 983040.0 << "960 KB";
        QTest::newRow("1 MiB") << "size" << 1048576.0 << "1.0 MB";
        QTest::newRow("10 MiB") << "size" << 10485760.0 << "10.0 MB";
        QTest::newRow("zero dB") << "db" << 0.0 << "+0.0 dB";
        QTest::newRow("positive dB") << "db" << 1.5 << "+1.5 dB";
        QTest::newRow("negative dB") << "db" << -2.0 << "-2.0 dB";
        // Negative zero equals zero but can be printed with a minus sign, so the label has to
        // treat it as plain zero.
        QTest::newRow("negative zero dB") << "db" << -0.0 << "+0.0 dB";
        QTest::newRow("volume") << "volume" << 1.0 << "100%";
        // 0.456 * 100 = 45.6, which rounds to 46 and is not cut to 45.
        QTest::newRow("volume rounded") << "volume" << 0.456 << "46%";
    }
    void smallFormats()
    {
        QFETCH(QString, kind);
        QFETCH(double, value);
        QFETCH(QString, text);
        // Any kind other than "size" or "db" goes to the volume format. Sizes share the double
        // column and are turned back into whole bytes, which is exact for the values used.
        const QString out = kind == "size" ? formatFileSize(qint64(value)) : kind == "db" ? loudnessLabel(value)
                                                                                          : volumePercent(value);
        QCOMPARE(out, text);
    }
};

QTEST_GUILESS_MAIN(SoundboardRulesTest)
#include "SoundboardRulesTest.moc"
