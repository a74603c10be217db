/*
 * Checks how mentions are read from JSON, alone and as a list, how they are written, and how their
 * color text becomes a number. A single mention is strict about the JSON type of its fields, yet
 * accepts an unfamiliar type name. A list ignores what is not an object but still fails on an
 * object with a bad field. The list cases go through listOf, which runs the Qt and the simdjson
 * reader and stops if they differ. The last slot covers mention candidates, their wire token and
 * the fields that count when they are compared.
 */
#include "models/RecordTestSupport.h"

#include "models/MentionEntity.h"

#include <QJsonDocument>
#include <QTest>

using namespace ch;

namespace {
// Reads one JSON value as a mention list through both readers. It stops the run with qFatal,
// because QCOMPARE and QVERIFY return without a value and cannot be used in a function that
// returns a list.
QList<MentionEntity> listOf(const QByteArray& json) {
    // QJsonDocument takes only an array or an object at the top level. Wrapping the text in
    // brackets and taking element 0 lets rows such as 3 or null through.
    const QList<MentionEntity> viaQt = MentionEntity::listFromJson(QJsonDocument::fromJson("[" + json + "]").array().at(0));
    // The parser owns the parsed document, so it has to stay alive for as long as doc is read.
    simdjson::dom::parser parser;
    simdjson::dom::element doc;
    // The length is passed on its own, and by default simdjson copies the text to add the padding
    // it needs, so the QByteArray can be used as it is.
    if (parser.parse(json.constData(), size_t(json.size())).get(doc) != simdjson::SUCCESS)
        qFatal("bad test JSON");
    const QList<MentionEntity> viaSimd = MentionEntity::listFromJson<SimdIn>(doc);
    if (viaQt != viaSimd)
        qFatal("the two readers disagree on %s", json.constData());
    return viaSimd;
}
} // namespace

// The slots keep no members; each builds its own mentions, and table rows come from the _data slot
// of the same name.
class MentionTest : public QObject {
    Q_OBJECT
private slots:
    void typeNeverFails_data();
    void typeNeverFails();
    void entityFailures_data();
    void entityFailures();
    void entityWritesColorOnlyWhenSet();
    void listIsLenient_data();
    void listIsLenient();
    void listFailsOnBadObject();
    void parsedColor_data();
    void parsedColor();
    void equalityAndHash();
    void candidates();
};

void MentionTest::typeNeverFails_data() {
    QTest::addColumn<QByteArray>("json");
    // The enum travels through the table as int, so the rows and the comparison both cast it.
    QTest::addColumn<int>("type");
    QTest::newRow("user") << QByteArray(R"({"type": "user", "id": "u1"})") << int(MentionType::user);
    QTest::newRow("role") << QByteArray(R"({"type": "role"})") << int(MentionType::role);
    QTest::newRow("everyone") << QByteArray(R"({"type": "everyone"})") << int(MentionType::everyone);
    QTest::newRow("online") << QByteArray(R"({"type": "online"})") << int(MentionType::online);
    QTest::newRow("channel") << QByteArray(R"({"type": "channel"})") << int(MentionType::channel);
    // Type names are matched with their letter case, so "Role" is not a role.
    QTest::newRow("letter case differs") << QByteArray(R"({"type": "Role"})") << int(MentionType::unknown);
    QTest::newRow("foreign") << QByteArray(R"({"type": "here"})") << int(MentionType::unknown);
    // Missing and null types read as unknown too. A type with the wrong JSON type, such as a
    // number, does fail; entityFailures has that row.
    QTest::newRow("missing") << QByteArray(R"({"id": "x"})") << int(MentionType::unknown);
    QTest::newRow("null") << QByteArray(R"({"type": null})") << int(MentionType::unknown);
}

void MentionTest::typeNeverFails() {
    QFETCH(QByteArray, json);
    QFETCH(int, type);
    CH_READ_BOTH(MentionEntity, json, m);
    QCOMPARE(int(m.type()), type);
    // Holds for unknown as well: it is written as a type name that reads back as unknown.
    QCOMPARE(parseRecord<MentionEntity>(testing::dump(m.toJson())), m);
}

void MentionTest::entityFailures_data() {
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    // Each row replaces one key of a good role mention, except color, which that text does not
    // have and the row adds.
    QTest::newRow("type a number") << QByteArray("type") << QByteArray("1");
    QTest::newRow("id a number") << QByteArray("id") << QByteArray("12");
    QTest::newRow("name an array") << QByteArray("name") << QByteArray(R"(["a"])");
    // 16711680 equals 0xFF0000, yet a number is refused: a color has to arrive as text.
    QTest::newRow("color a number") << QByteArray("color") << QByteArray("16711680");
}

void MentionTest::entityFailures() {
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    // The broken key is at the top level, so the path in the error is the key itself.
    CH_FAILS_BOTH(MentionEntity, testing::withKey(R"({"type": "role", "id": "r1", "name": "Mods"})", key, value),
                  QString::fromLatin1(key));
}

void MentionTest::entityWritesColorOnlyWhenSet() {
    const MentionEntity everyone = parseRecord<MentionEntity>(R"({"type": "everyone"})");
    // Missing id and name read as empty texts, while a missing color has no value. The written
    // form shows the difference: "id" and "name" appear as "", and "color" is left out instead of
    // being null.
    QCOMPARE(everyone.id(), QString());
    QCOMPARE(everyone.name(), QString());
    QVERIFY(!everyone.color());
    QCOMPARE(testing::dump(everyone.toJson()), QByteArray(R"({"type":"everyone","id":"","name":""})"));
    QCOMPARE(testing::dump(parseRecord<MentionEntity>(R"({"id": "x"})").toJson()),
             QByteArray(R"({"type":"unknown","id":"x","name":""})"));

    // The input keys are in reverse order, so the next check shows that the written order is type,
    // id, name, color whatever came in. The color text keeps its capitals and its #.
    const MentionEntity role = parseRecord<MentionEntity>(R"({"color": "#FF0000", "name": "Mods", "id": "r1", "type": "role"})");
    QCOMPARE(testing::dump(role.toJson()), QByteArray(R"({"type":"role","id":"r1","name":"Mods","color":"#FF0000"})"));
    QCOMPARE(testing::dump(mentionsToJson({role, everyone})),
             QByteArray(R"([{"type":"role","id":"r1","name":"Mods","color":"#FF0000"},{"type":"everyone","id":"","name":""}])"));
    // No mentions gives an empty array, not null.
    QCOMPARE(testing::dump(mentionsToJson({})), QByteArray("[]"));
}

void MentionTest::listIsLenient_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("ids");
    // A value that is not an array gives an empty list, even if it is a single good mention
    // object.
    QTest::newRow("string") << QByteArray(R"("@u1")") << QStringList();
    QTest::newRow("number") << QByteArray("3") << QStringList();
    QTest::newRow("object") << QByteArray(R"({"type": "user", "id": "u1"})") << QStringList();
    QTest::newRow("null") << QByteArray("null") << QStringList();
    QTest::newRow("empty array") << QByteArray("[]") << QStringList();
    // Of six elements only the two objects remain, in their order. The nested [] is skipped like
    // the number and the text, and {"id": "r2"} stays although it has no type.
    QTest::newRow("non-objects skipped") << QByteArray(R"([1, "x", {"type": "user", "id": "u1"}, null, [], {"id": "r2"}])")
                                         << QStringList({"u1", "r2"});
}

void MentionTest::listIsLenient() {
    QFETCH(QByteArray, json);
    QFETCH(QStringList, ids);
    QStringList got;
    for (const MentionEntity& m : listOf(json))
        got << m.id();
    QCOMPARE(got, ids);
}

// Leniency ends at the objects: one with a wrongly typed field makes the whole list fail, and the
// good mention before it is not returned.
void MentionTest::listFailsOnBadObject() {
    const QByteArray json = R"([{"type": "user", "id": "u1"}, {"type": "role", "name": 5}])";
    try {
        (void)MentionEntity::listFromJson(QJsonDocument::fromJson(json).array());
        QFAIL("a mention with a number as name was read");
    } catch (const DataError& e) {
        // The list is the root here, so the path starts with the index: element 1, field name.
        QCOMPARE(e.key(), QStringLiteral("[1].name"));
    }
}

void MentionTest::parsedColor_data() {
    QTest::addColumn<QString>("color"); // null string: no value
    QTest::addColumn<bool>("parses");
    QTest::addColumn<quint32>("argb");
    QTest::newRow("no value") << QString() << false << 0u;
    QTest::newRow("empty") << QString("") << false << 0u;
    // Six digits carry no alpha, so FF is put in front: 3498db becomes 0xFF3498DB. Small and
    // capital digits give the same number.
    QTest::newRow("#RRGGBB") << QString("#3498db") << true << 0xFF3498DBu;
    QTest::newRow("RRGGBB") << QString("3498DB") << true << 0xFF3498DBu;
    QTest::newRow("AARRGGBB") << QString("803498DB") << true << 0x803498DBu;
    // Alpha 00 is kept as given. The result is a parsed color that is fully transparent, not a
    // failure.
    QTest::newRow("#AARRGGBB") << QString("#00FFFFFF") << true << 0x00FFFFFFu;
    QTest::newRow("#RGB") << QString("#abc") << false << 0u;
    QTest::newRow("only #") << QString("#") << false << 0u;
    QTest::newRow("six non-hex") << QString("zzzzzz") << false << 0u;
    // Six characters long, so a check of the length alone would let it pass; the sign is no hex
    // digit.
    QTest::newRow("sign") << QString("+12345") << false << 0u;
    // One # may lead the digits. After taking it off, "#123456" is left, which has seven
    // characters and another #.
    QTest::newRow("two #") << QString("##123456") << false << 0u;
    QTest::newRow("seven") << QString("1234567") << false << 0u;
}

void MentionTest::parsedColor() {
    QFETCH(QString, color);
    QFETCH(bool, parses);
    QFETCH(quint32, argb);
    auto j = OrderedJson::parse(R"({"type": "role"})");
    // A null QString leaves the key out and an empty one writes "color": "". This keeps the rows
    // "no value" and "empty" apart, and neither of them parses.
    if (!color.isNull())
        j["color"] = color.toStdString();
    const MentionEntity m = parseRecord<MentionEntity>(testing::dump(j));
    QCOMPARE(m.parsedColor().has_value(), parses);
    // For rows that do not parse, the 0 in argb is only a filler and is not compared.
    if (parses)
        QCOMPARE(*m.parsedColor(), argb);
}

void MentionTest::equalityAndHash() {
    const QByteArray json = R"({"type": "role", "id": "r1", "name": "Mods", "color": "#123456"})";
    const MentionEntity a = parseRecord<MentionEntity>(json);
    // The left side came through parseRecord and the right side through the QJsonObject reader;
    // the results must be equal.
    QCOMPARE(a, MentionEntity::fromJson(QJsonDocument::fromJson(json).object()));
    QCOMPARE(qHash(a), qHash(parseRecord<MentionEntity>(json)));
    // An empty value drops the key, so this compares a mention with a color to one without.
    QVERIFY(a != parseRecord<MentionEntity>(testing::withKey(json, "color", "")));
    QVERIFY(a != parseRecord<MentionEntity>(testing::withKey(json, "type", R"("user")")));
    // Only the letter case of the name differs, and that is enough to make the mentions unequal.
    QVERIFY(a != parseRecord<MentionEntity>(testing::withKey(json, "name", R"("mods")")));
}

void MentionTest::candidates() {
    const MentionCandidate role(MentionType::role, QStringLiteral("r1"), QStringLiteral("Mods"), std::nullopt, 0x3498db);
    const MentionCandidate user(MentionType::user, QStringLiteral("u1"), QStringLiteral("Mara"), QStringLiteral("@mara"),
                                std::nullopt, QStringLiteral("s1"));
    // The token depends on the type: "@&" and the id for a role, "@" and the id for a user, and
    // "@everyone" for everyone.
    QCOMPARE(role.wireToken(), QStringLiteral("@&r1"));
    QCOMPARE(user.wireToken(), QStringLiteral("@u1"));
    QCOMPARE(MentionCandidate(MentionType::everyone, QStringLiteral("everyone"), QStringLiteral("everyone")).wireToken(),
             QStringLiteral("@everyone"));

    const MentionCandidate otherSubtitle(MentionType::user, QStringLiteral("u1"), QStringLiteral("Mara"),
                                         QStringLiteral("@someone"), 5, std::nullopt, false, QStringLiteral("why"));
    // The fourth, fifth, sixth and eighth arguments differ here, and the candidates are still
    // equal. Equal candidates must also have equal hashes, or a QSet or QHash would keep both.
    QVERIFY(user == otherSubtitle);
    QCOMPARE(qHash(user), qHash(otherSubtitle));
    const MentionCandidate disabled(MentionType::user, QStringLiteral("u1"), QStringLiteral("Mara"), QStringLiteral("@mara"),
                                    std::nullopt, QStringLiteral("s1"), true);
    // The seventh argument does count: it is the only one that differs from user.
    QVERIFY(user != disabled);
    // Subtitle and the sixth argument are missing here too, but they do not count, so the type
    // alone makes the difference. In the next line it is the name.
    QVERIFY(user != MentionCandidate(MentionType::role, QStringLiteral("u1"), QStringLiteral("Mara")));
    QVERIFY(user != MentionCandidate(MentionType::user, QStringLiteral("u1"), QStringLiteral("Mara Q")));
}

QTEST_GUILESS_MAIN(MentionTest)
#include "MentionTest.moc"
