// Every text a person reads goes through the translation layer (qsTr/tr and friends), so that it
// follows the chosen language; German lives in corvidhall_de.ts. This test reads the client's
// sources: a QML or C++ text literal outside the layer fails it, and so does a catalogue entry
// whose German is its English source unless the text is one that reads the same in both
// languages.

#include "support/SourceScan.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

using namespace ch::test;

namespace {

// Literals that are not translated on purpose: names, the language names of the language picker
// (each shown in its own language), markers the code matches or logs, and the texts that stay
// English in every language (member sections and "(You)", channel kinds, the reaction tooltip,
// the attachment tray's tooltips, the pending-friends words, the fallback names of a message's
// author, the invite dialog's handle notices, ...).
const QSet<QString> kUntranslated{
    u"EU-West / Hetzner-FSN"_qs, u"CS"_qs, u"Media"_qs, u"Redis"_qs, u"PRIVATE KEY"_qs,
    u"-----BEGIN PUBLIC KEY-----"_qs, u"-----END PUBLIC KEY-----"_qs, u"yyyy-MM-dd HH:mm:ss"_qs,
    u"CorvidHall"_qs, u"QOR"_qs, u"Noto Color Emoji"_qs, u"Material"_qs, u"English"_qs, u"Deutsch"_qs,
    u"Exception: "_qs, u"unknown error"_qs, u"ValidationResult.invalid(message: %1, code: %2)"_qs,
    u"OFFLINE"_qs, u"MEMBERS"_qs, u"OFFLINE — "_qs, u"No members"_qs, u" (You)"_qs, u"Forum"_qs, u"Board"_qs,
    u"DC"_qs, u"DM"_qs, u" kbps"_qs, u"User "_qs, u" and "_qs, u" and %1 other%2"_qs, u" reacted with "_qs,
    u"% uploaded — "_qs, u"Scanning for malware… — "_qs, u"Incoming"_qs, u"Outgoing"_qs, u"No pending requests"_qs,
    u"e.g. alice#1234"_qs, u"Close"_qs, u"Server offline but you can join"_qs, u"Admin Panel"_qs, u"✓ Saved"_qs,
    u"Show less ▲"_qs, u"Show more ▼"_qs, u"Could not load audio"_qs, u"Weak"_qs, u"You"_qs, u"Unknown"_qs,
    u"\\U0001F4CE Attachment"_qs, u"%1 members"_qs, u"You don't have permission to mention this role"_qs,
    u"No user found with handle \\\"%1\\\""_qs, u"Deny"_qs, u"Inherit"_qs, u"Allow"_qs, u"Invite sent — but no user found with handle \\\"%1\\\""_qs,
    u" (HW)"_qs, u" (SW)"_qs, u"HW"_qs, u"SW (CPU)"_qs, u" ms"_qs,
    u"Roles for "_qs, u"No roles available"_qs, u" roles could not be assigned: "_qs,
    u"Could not assign the role — please try again"_qs, u"No results for \\\"%1\\\""_qs, u"Joined "_qs,
    u"Control which whisper modes members can use in this server."_qs,
    u"You need Manage Server permission to change these settings."_qs,
};

// Views whose texts all stay English in every language.
const QSet<QString> kEnglishViews{u"features/friends/views/AddFriendDialog.qml"_qs};

// Files whose literals are data or diagnostics, not texts: time-zone labels fixed in every
// language, the formatter's own month tables for each language, keywords of the code
// highlighter, the emoji data's group and skin-tone names, file-type and size abbreviations, the
// stored labels of the bundled sounds, failure reasons that go to the log and error reports, the
// exception of an unsupported locale.
const QSet<QString> kDataFiles{
    u"core/locale/Timezones.cpp"_qs, u"core/locale/AppDateFormatter.cpp"_qs, u"core/locale/Texts.cpp"_qs,
    u"shared/widgets/message_views/CodeHighlight.cpp"_qs, u"shared/widgets/EmojiCatalogue.cpp"_qs,
    u"shared/widgets/EmojiPickerModel.cpp"_qs, u"shared/widgets/message_views/AttachmentFormat.cpp"_qs,
    u"core/notifications/NotificationSettings.h"_qs, u"shared/widgets/model_3d/Model3dViewer.cpp"_qs,
    u"shared/widgets/message_views/ClipPlayback.cpp"_qs, u"features/soundboard/SoundboardCache.cpp"_qs,
    u"features/soundboard/widgets/SoundboardFormats.cpp"_qs, u"features/admin/ReportLabels.cpp"_qs,
    u"features/soundboard/animations/AnimationRegistry.cpp"_qs, u"features/soundboard/animations/TextCardScene.cpp"_qs,
    u"features/soundboard/animations/TextCardPainter.cpp"_qs,
};

// Catalogue contexts whose screens read the same in both languages (the account panel and the
// settings footer, the sessions list, e-mail verification, notification titles and bodies, the
// sign-in and reset pages' headings and messages), and single texts that do so elsewhere.
const QSet<QString> kSameInBothContexts{
    u"AccountPanel"_qs, u"ch::AccountSettingsModel"_qs, u"SessionsScreen"_qs, u"SessionText"_qs, u"SessionTile"_qs,
    u"SessionsRevokeAllBar"_qs, u"VerifyEmailScreen"_qs, u"VerifyInboxScreen"_qs, u"NotificationService"_qs,
    u"ForgotPasswordScreen"_qs, u"ResetPasswordScreen"_qs, u"RegisterScreen"_qs, u"RegisterValidator"_qs,
    u"PasswordStrength"_qs, u"PasswordStrengthMeter"_qs, u"LoginCountdown"_qs, u"LoginScreen"_qs,
    u"ch::DataRightsModel"_qs, u"ch::AttachmentUploadPipeline"_qs, u"DashboardTab"_qs,
};
const QSet<QString> kSameInBoth{
    u"QOR"_qs, u"Deadlocks"_qs, u"Clients"_qs, u"Host"_qs, u"CPU"_qs, u"RAM"_qs, u"Ping"_qs, u"Version"_qs,
    u"Admin"_qs, u"Cluster"_qs, u"Region (optional)"_qs,
    u"Close"_qs, u"Monitor"_qs, u"Monitor %1"_qs, u"Filter"_qs, u"Status"_qs, u"·"_qs, u"Close (Esc)"_qs, u"Emoji"_qs, u"Server Settings"_qs, u"Message %1"_qs, u"Attach file"_qs, u"Maximum 10 attachments"_qs, u"Unknown"_qs,
    u"%1 / %2"_qs, u"%1 members"_qs, u"Online"_qs, u"Offline"_qs, u"Pause"_qs, u"Spam"_qs, u"Standard"_qs,
    u"Stereo"_qs, u"Soundboard"_qs, u"Sessions"_qs, u"Manage active sessions on your devices"_qs,
    u"About CorvidHall"_qs, u"Check for updates"_qs, u"Logout"_qs, u"© CorvidHall. All rights reserved."_qs,
    u"Voice & Audio"_qs, u"Copy Channel ID"_qs, u"Channel ID copied"_qs, u"Passwords do not match"_qs,
    u"Email sent! Check your inbox."_qs, u"Notifications"_qs, u"Message sounds"_qs,
    u"Play a sound when you receive a direct message"_qs, u"Show password"_qs, u"Hide password"_qs,
    u"Could not forward the message — please try again"_qs, u"Could not create the group — please try again"_qs,
    u"Could not save privacy settings — please try again"_qs, u"Could not revoke the session — please try again"_qs,
    u"Could not revoke the other sessions — please try again"_qs,
    u"Could not load messages — please try again"_qs, u"Could not save the edit — please try again"_qs,
    u"Could not delete the message — please try again"_qs, u"Access denied or attachment not found"_qs,
    u"No other conversations"_qs, u"Message forwarded"_qs, u"Could not kick this member — please try again"_qs,
    u"Could not ban this member — please try again"_qs, u"Voice"_qs, u"Administrator"_qs, u"Video"_qs,
    u"H.264 (hardware if available)"_qs, u"VP8 (software, CPU)"_qs, u"VP9 (software, CPU)"_qs, u"AV1 (software/hardware)"_qs,
    u"%1 kbps"_qs, u"Chat"_qs, u"Server-deafen"_qs, u"Codec"_qs, u"Encoder"_qs, u"Bitrate"_qs, u"Encoding min/max"_qs,
    u"Jitter"_qs, u"NACK / PLI / FIR"_qs,
    u"Could not unban this member — please try again"_qs, u"Could not create the role — please try again"_qs,
    u"Could not save the role — please try again"_qs, u"Could not delete the role — please try again"_qs,
    u"Could not reorder the roles — please try again"_qs, u"Could not save the server settings — please try again"_qs,
    u"Could not delete the server — please try again"_qs, u"Anyone can join without an invite."_qs,
    u"Users need an invite link to join."_qs, u"No new members can join."_qs, u"DEFAULT JOIN ROLE"_qs, u"None"_qs,
    u"Build"_qs, u"Could not load battery stats — please try again"_qs, u"Could not load client errors — please try again"_qs,
    u"Could not resolve the error group — please try again"_qs, u"Could not reopen the error group — please try again"_qs,
    u"Server"_qs, u"Role name"_qs, u"ROLE NAME"_qs, u"Error loading roles: "_qs, u"roles: "_qs, u"members: "_qs,
    u"Text"_qs, u"Forum"_qs, u"Board"_qs, u"Channels"_qs, u"Could not create the category — please try again"_qs,
    u"Could not load the emojis — please try again"_qs, u"Emoji upload failed — please try again"_qs,
    u"Could not save the emoji — please try again"_qs, u"Could not delete the emoji — please try again"_qs,
    u"Name"_qs, u"Volume"_qs, u"Zoom"_qs, u"Start"_qs, u"Stop"_qs, u"Sound \"%1\" is ready!"_qs, u"Sounds (*.mp3 *.ogg *.wav *.flac *.m4a)"_qs, u"Could not load the soundboard — please try again"_qs, u"Could not save the soundboard settings — please try again"_qs, u"Could not delete the sound — please try again"_qs, u"Could not update your favorites — please try again"_qs, u"Could not save the sound — please try again"_qs,
    u"Wasted"_qs, u"Fight!"_qs, u"Glitch"_qs, u"Matrix"_qs, u"Global Preferences"_qs,
    u"Inspector"_qs, u"BANNED"_qs, u"Registered: %1"_qs, u"Owner: @%1"_qs, u"Created: %1"_qs, u"Comment on: %1"_qs,
    u"(no body)"_qs, u"(Video preview not supported — use Download)"_qs, u"Failed to load preview"_qs, u"Scan: %1"_qs,
    u"Detail"_qs, u"CSAM"_qs, u"BKA"_qs, u"IWF"_qs, u"Could not load reports — please try again"_qs,
    u"Could not open the report — please try again"_qs, u"Could not load the retention registry — please try again"_qs,
    u"Could not load data requests"_qs, u"Approve failed"_qs, u"Reject failed"_qs,
    u"Could not load history — please try again"_qs, u"Could not load the server"_qs, u"Could not load this user"_qs,
    u"Summary failed"_qs,
    u"Add channel (%1/%2)"_qs, u"PTT KEY"_qs, u"Remove"_qs, u"Add channel"_qs, u"Add user"_qs, u"Back"_qs,
    u"All server members are already in this group."_qs, u"No channels. Add up to 5 voice channels."_qs,
    u"Select channel"_qs, u"Select member"_qs, u"Save"_qs, u"Maximum of 10 whisper groups reached. Delete one first."_qs,
    u"Whisper PTT — Group %1"_qs, u"PTT %1"_qs,
    u"My Sounds"_qs, u"Global Join Sound"_qs, u"Play a join sound"_qs, u"Auto-triggers"_qs,
    u"Keyboard shortcuts"_qs, u"Choose entrance sound"_qs, u"Position"_qs, u"Failed to load settings"_qs,
    u"Could not load your sounds — please try again"_qs, u"Could not save the join sound — please try again"_qs,
    u"Could not save the trigger sound — please try again"_qs,
};

// Text the eye reads: two letters in a row, and either several words or one capitalised word
// ("Close", "MEMBERS"); markup fragments, addresses and identifiers are not texts.
bool isProse(const QString& written)
{
    static const QRegularExpression letters(u"\\p{L}{2}"_qs);
    static const QRegularExpression words(u"\\p{L}{2,}[^\\n]*\\s|\\s[^\\n]*\\p{L}{2,}"_qs);
    static const QRegularExpression oneWord(u"^(\\p{Lu}\\p{Ll}+|\\p{Lu}{2,})[.!?…:]*$"_qs);
    // Escapes are not words; an escaped backslash makes a pattern.
    static const QRegularExpression escape(u"\\\\([Uux]\\{[0-9A-Fa-f]+\\}|U[0-9A-Fa-f]{8}|u[0-9A-Fa-f]{4}|x[0-9A-Fa-f]+|.)"_qs);
    if (written.contains(u"\\\\"_qs))
        return false;
    const QString text = QString(written).replace(escape, QString());
    if (!letters.match(text).hasMatch() || text.startsWith(u'<') || text.contains(u":/"_qs))
        return false;
    return words.match(text).hasMatch() || oneWord.match(text).hasMatch();
}

// True when the code before a literal hands it to the translation layer: qsTr("…"), tr("…"),
// QT_TR_NOOP("…"), or the text (second) argument of qsTranslate, translate or QT_TRANSLATE_NOOP.
bool translated(QStringView before, Syntax syntax)
{
    static const QRegularExpression qml(
        u"(\\bqsTr|\\bqsTrId|\\bQT_TR_NOOP|\\bqsTranslate|\\bQT_TRANSLATE_NOOP)\\(\\s*$"
        "|(\\bqsTranslate|\\bQT_TRANSLATE_NOOP)\\(\\s*\"[^\"]*\"\\s*,\\s*$"
        "|\\bqsTr\\(\\s*\"(?:[^\"\\\\]|\\\\.)*\"\\s*,\\s*$"_qs);
    static const QRegularExpression cpp(
        u"(\\btr|\\bQT_TR_NOOP|\\bQT_TR_N_NOOP|\\bQT_TRANSLATE_NOOP|\\bQT_TRANSLATE_N_NOOP|\\btranslate)\\(\\s*$"
        "|(\\btranslate|\\bQT_TRANSLATE_NOOP|\\bQT_TRANSLATE_N_NOOP)\\(\\s*(\"[^\"]*\"|[\\w:]+)\\s*,\\s*$"
        "|\\btr\\(\\s*\"(?:[^\"\\\\]|\\\\.)*\"\\s*,\\s*$"_qs);
    const QString tail = before.right(160).toString();
    return (syntax == Syntax::Qml ? qml : cpp).match(tail).hasMatch();
}

// QML lines whose literals are never shown: imports, log lines, property names of non-text kinds,
// comparisons with a value.
bool qmlNonText(QStringView line, QStringView after)
{
    static const QRegularExpression skip(
        u"^\\s*import\\b|console\\.\\w+\\(|\\b(objectName|family|source|color|icon\\.name)\\s*:\\s*[^:]*$"
        "|[=!]==?\\s*$|\\bcase\\s*$"_qs);
    static const QRegularExpression compared(u"^\\s*(===|!==|==|!=|:\\s*\\w+\\s*[,}])"_qs);
    return skip.match(line).hasMatch() || compared.match(after).hasMatch();
}

// C++ literals that make a QString: QStringLiteral("…"), u"…"_qs / _s, QString("…"),
// QString::fromUtf8("…"), QLatin1String("…").
bool cppTextLiteral(const QString& code, const Literal& l)
{
    static const QRegularExpression wrapper(
        u"\\b(QStringLiteral|QString|QString::fromUtf8|QLatin1String|QLatin1StringView)\\(\\s*u?$"_qs);
    const bool suffixed = (l.start > 0 && code[l.start - 1] == u'u' && code.mid(l.end, 3).startsWith(u"_s"_qs))
        || code.mid(l.end, 3) == u"_qs"_qs;
    return suffixed || wrapper.match(QStringView(code).mid(std::max<qsizetype>(0, l.start - 40), std::min<qsizetype>(40, l.start)).toString()).hasMatch();
}

// C++ statements whose texts go to a log, an exception or a type registration, never to a view.
bool cppNonText(QStringView statement)
{
    static const QRegularExpression skip(
        u"\\b(q(C?Debug|C?Warning|C?Info|C?Critical|Fatal)|throw|Q_ASSERT\\w*|Q_CLASSINFO|QML_UNCREATABLE|qmlRegister\\w+"
        "|qmlTypeId|reportClientError|\\w*[lL]og\\w*)\\b\\s*[(<]?|\\bthrow\\b|[=!]=\\s*u?$"_qs);
    return skip.match(statement).hasMatch();
}

QStringList bareTexts(const QList<SourceFile>& files, Syntax syntax)
{
    QStringList found;
    for (const SourceFile& file : files) {
        if (kDataFiles.contains(file.path) || kEnglishViews.contains(file.path))
            continue;
        for (const Literal& l : literals(file.code, syntax)) {
            if (!isProse(l.text) || kUntranslated.contains(l.text) || translated(QStringView(file.code).left(l.start), syntax))
                continue;
            if (syntax == Syntax::Qml) {
                if (qmlNonText(lineBefore(file.code, l.start), QStringView(file.code).mid(l.end, 40)))
                    continue;
            } else if (!cppTextLiteral(file.code, l) || cppNonText(statementBefore(file.code, l.start))) {
                continue;
            }
            found << QStringLiteral("%1:%2: \"%3\"").arg(file.path).arg(lineOf(file.code, l.start)).arg(l.text);
        }
    }
    return found;
}

// The C++ folders whose code makes texts for views: features, shared widgets, the view routines,
// notifications, the desktop shell and its tray menu, the application.
QList<SourceFile> viewCppSources()
{
    QList<SourceFile> files;
    for (const char* dir : {"features", "shared", "core/ui", "core/notifications", "core/desktop", "core/update",
                            "core/locale", "app"}) {
        const QString root = QStringLiteral(CH_SOURCE_DIR);
        for (SourceFile f : sourceFiles(root + u'/' + QLatin1String(dir), {u"*.cpp"_qs, u"*.h"_qs}, Syntax::Cpp)) {
            f.path = QLatin1String(dir) + u'/' + f.path;
            files << f;
        }
    }
    return files;
}

struct CatalogueEntry {
    QString context, source, translation;
};

QList<CatalogueEntry> currentEntries()
{
    QFile file(QStringLiteral(CH_TS_FILE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", CH_TS_FILE);
    QList<CatalogueEntry> entries;
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            const QString type = xml.attributes().value(u"type"_qs).toString();
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (type != u"vanished" && type != u"obsolete")
                entries.append({context, source, text});
        }
    }
    return entries;
}

} // namespace

class SourceTextsTest : public QObject {
    Q_OBJECT

private slots:
    void bareTextsAreFound_data()
    {
        QTest::addColumn<int>("syntax");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("found");
        const int qml = int(Syntax::Qml), cpp = int(Syntax::Cpp);
        QTest::newRow("qml bare label") << qml << u"Label { text: \"Nothing here yet\" }"_qs << 1;
        QTest::newRow("qml one word") << qml << u"Button { text: \"Send\" }"_qs << 1;
        QTest::newRow("qml ternary both sides") << qml << u"text: a ? \"Waiting\" : 'Sent'"_qs << 2;
        QTest::newRow("qml through qsTr") << qml << u"text: qsTr(\"Nothing here yet\") + qsTr(\n  \"Send\")"_qs << 0;
        QTest::newRow("qml qsTranslate") << qml << u"text: qsTranslate(\"Ctx\", \"Nothing here yet\")"_qs << 0;
        QTest::newRow("qml comment") << qml << u"// Shows \"Nothing here yet\"\n/* \"Send\" */"_qs << 0;
        QTest::newRow("qml comparison and log") << qml << u"if (a === \"Send\") console.log(\"went away now\")"_qs << 0;
        QTest::newRow("qml identifiers") << qml << u"x: \"general\"; y: \"qrc:/a b\"; z: \"#fff\"; textFormat: Text.PlainText"_qs << 0;
        QTest::newRow("cpp bare QString") << cpp << u"return QStringLiteral(\"Server verlassen\");"_qs << 1;
        QTest::newRow("cpp suffixed") << cpp << u"label = u\"Missed call\"_s;"_qs << 1;
        QTest::newRow("cpp translated") << cpp << u"tr(\"Leave Server\"); QCoreApplication::translate(\"Rail\", \"Leave Server\");"_qs << 0;
        QTest::newRow("cpp noop") << cpp << u"QT_TRANSLATE_NOOP(\"Rail\", \"Leave Server\")"_qs << 0;
        QTest::newRow("cpp log") << cpp << u"qCWarning(lc) << QStringLiteral(\"cannot open the file\");"_qs << 0;
        QTest::newRow("cpp log helper") << cpp << u"log(QStringLiteral(\"primary bound \") + name);"_qs << 0;
        QTest::newRow("cpp raw string") << cpp << u"auto q = R\"(SELECT \"Some Thing\" FROM t)\";"_qs << 0;
    }

    void bareTextsAreFound()
    {
        QFETCH(int, syntax);
        QFETCH(QString, code);
        QFETCH(int, found);
        const Syntax s = Syntax(syntax);
        const QStringList texts = bareTexts({{u"fixture"_qs, withoutComments(code, s)}}, s);
        QVERIFY2(texts.size() == found, qPrintable(texts.join(u'\n')));
    }

    void everyQmlTextGoesThroughTheTranslationLayer()
    {
        const QList<SourceFile> files =
            sourceFiles(QStringLiteral(CH_SOURCE_DIR), {u"*.qml"_qs, u"*.js"_qs}, Syntax::Qml);
        QVERIFY2(files.size() > 100, "the client's QML was not found");
        const QStringList bare = bareTexts(files, Syntax::Qml);
        for (const QString& text : bare)
            qWarning().noquote() << "outside qsTr():" << text;
        QVERIFY2(bare.isEmpty(), "texts outside qsTr(), listed above");
    }

    void everyCppTextGoesThroughTheTranslationLayer()
    {
        const QList<SourceFile> files = viewCppSources();
        QVERIFY2(files.size() > 100, "the client's C++ was not found");
        const QStringList bare = bareTexts(files, Syntax::Cpp);
        for (const QString& text : bare)
            qWarning().noquote() << "outside tr():" << text;
        QVERIFY2(bare.isEmpty(), "texts outside tr(), listed above");
    }

    // A German text left as its English source, or a German source text, shows the wrong
    // language on one side; only texts that read the same in both languages may be equal.
    void germanDiffersFromEnglishUnlessTheTextIsTheSame()
    {
        static const QRegularExpression germanLetters(u"[äöüÄÖÜß]"_qs);
        QStringList wrong;
        const QList<CatalogueEntry> entries = currentEntries();
        QVERIFY(entries.size() > 500);
        for (const CatalogueEntry& e : entries) {
            if (germanLetters.match(e.source).hasMatch())
                wrong << e.context + u": \""_qs + e.source + u"\" is not an English source text"_qs;
            else if (e.source == e.translation && !kSameInBothContexts.contains(e.context) && !kSameInBoth.contains(e.source))
                wrong << e.context + u": \""_qs + e.source + u"\" has no German of its own"_qs;
        }
        for (const QString& text : wrong)
            qWarning().noquote() << text;
        QVERIFY2(wrong.isEmpty(), "catalogue entries in the wrong language, listed above");
    }
};

QTEST_GUILESS_MAIN(SourceTextsTest)
#include "SourceTextsTest.moc"
