/*
 * Checks how ch::errorTextFor turns a failure into the text a user reads, using fake error types.
 * initTestCase registers two conversions, and the transport cases depend on them: a
 * FakeTransportFailure has no user message until the first conversion has made a FakeApiError of
 * it. In textFor a table row names a Failure kind, makeFailure packs it into an exception_ptr, and
 * the answer is compared with the row's expected text. The remaining tests cover the default text,
 * errors passed as objects, and an error picked up inside a catch block.
 */
#include <QtTest>

#include <stdexcept>

#include "core/ui/ErrorText.h"

namespace {

// Stands in for the REST error type.
class FakeApiError : public ch::UserFacingError {
public:
    explicit FakeApiError(QString message) : m_message(std::move(message)) {}
    QString userMessage() const override { return m_message; }

private:
    QString m_message;
};

// A user-facing error whose message cannot be read.
class BrokenMessageError : public ch::UserFacingError {
public:
    QString userMessage() const override { throw std::runtime_error("no message"); }
};

// Stands in for the HTTP client's transport failure; not a std::exception.
struct FakeTransportFailure {
    QString body; // "timeout", "bad body" or a message
};

enum class Failure { None, Api, Runtime, Transport, Int, BrokenMessage };

// Builds the failure without throwing it. The text matters for Api, Runtime and Transport; None,
// Int and BrokenMessage ignore it, and None yields a null exception_ptr.
std::exception_ptr makeFailure(Failure kind, const QString& text)
{
    switch (kind) {
    case Failure::None:
        return {};
    case Failure::Api:
        return std::make_exception_ptr(FakeApiError(text));
    case Failure::Runtime:
        return std::make_exception_ptr(std::runtime_error(text.toStdString()));
    case Failure::Transport:
        return std::make_exception_ptr(FakeTransportFailure{text});
    case Failure::Int:
        return std::make_exception_ptr(42);
    case Failure::BrokenMessage:
        return std::make_exception_ptr(BrokenMessageError());
    }
    // The switch handles each enumerator, so this is reached only with a value outside the enum.
    return {};
}

} // namespace

// Lets QTest carry a Failure in a data column. The macro has to stand at global scope, hence after
// the anonymous namespace is closed.
Q_DECLARE_METATYPE(Failure)

class ErrorTextTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // What the REST layer registers: transport failures become API errors; a body it
        // cannot read makes the conversion itself throw.
        ch::registerUserFacingConversion([](const std::exception_ptr& error) -> std::exception_ptr {
            try {
                std::rethrow_exception(error);
            } catch (const FakeTransportFailure& failure) {
                // An exception thrown inside a handler is not caught by the catch (...) beside it,
                // so this one leaves the conversion and reaches the caller.
                if (failure.body == QLatin1String("bad body"))
                    throw std::runtime_error("detail is not a string");
                // The padding is deliberate: the "transport timeout" row expects the text without
                // it, so converted messages must be trimmed too.
                if (failure.body == QLatin1String("timeout"))
                    return std::make_exception_ptr(FakeApiError(QStringLiteral("  The request timed out  ")));
                return std::make_exception_ptr(FakeApiError(failure.body));
            } catch (...) {
                // A null result means that this conversion does not know the error.
                return {};
            }
        });
        // A conversion that knows nothing must not hide the others' results.
        ch::registerUserFacingConversion([](const std::exception_ptr&) { return std::exception_ptr(); });
    }

    void textFor_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("expected");

        const QString standard = ch::defaultErrorText();
        const QString own = QStringLiteral("Could not delete the message — please try again");

        QTest::newRow("api error") << Failure::Api << "Name taken" << QString() << "Name taken";
        QTest::newRow("api error trimmed") << Failure::Api << "\n  Name taken \t" << own << "Name taken";
        QTest::newRow("api error of spaces") << Failure::Api << "   " << own << own;
        QTest::newRow("api error empty, default fallback") << Failure::Api << "" << QString() << standard;
        QTest::newRow("transport timeout") << Failure::Transport << "timeout" << own << "The request timed out";
        // The body "  " becomes a FakeApiError holding two spaces; trimmed, nothing is left, so
        // the fallback is used.
        QTest::newRow("transport converted to spaces") << Failure::Transport << "  " << own << own;
        QTest::newRow("conversion throws") << Failure::Transport << "bad body" << own << own;
        QTest::newRow("other std::exception") << Failure::Runtime << "internal detail" << own << own;
        QTest::newRow("other exception, default fallback") << Failure::Runtime << "x" << QString() << standard;
        QTest::newRow("not an exception class") << Failure::Int << "" << own << own;
        QTest::newRow("message that throws") << Failure::BrokenMessage << "" << own << own;
        QTest::newRow("no failure") << Failure::None << "" << own << own;
    }

    void textFor()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, text);
        QFETCH(QString, fallback);
        QFETCH(QString, expected);
        QCOMPARE(ch::errorTextFor(makeFailure(failure, text), fallback), expected);
    }

    void defaultFallbackText()
    {
        QCOMPARE(ch::defaultErrorText(), QStringLiteral("Something unexpected happened — please try again"));
    }

    void objectOverloads()
    {
        const QString own = QStringLiteral("fallback");
        QCOMPARE(ch::errorTextFor(FakeApiError(QStringLiteral(" hi ")), own), QStringLiteral("hi"));
        // A user-facing error held by a base reference is still recognised.
        const FakeApiError api(QStringLiteral("through the base"));
        const std::exception& base = api;
        QCOMPARE(ch::errorTextFor(base, own), QStringLiteral("through the base"));
        // A concrete transport failure goes through the conversion.
        QCOMPARE(ch::errorTextFor(FakeTransportFailure{QStringLiteral("timeout")}, own),
                 QStringLiteral("The request timed out"));
        // A plain std::exception is neither user-facing nor known to a conversion, so its "x"
        // stays hidden and the fallback appears.
        QCOMPARE(ch::errorTextFor(std::logic_error("x"), own), own);
    }

    void insideCatchBlock()
    {
        QString text;
        try {
            throw FakeTransportFailure{QStringLiteral("Server unavailable")};
        } catch (...) {
            // The text is taken inside the handler, because std::current_exception is null once
            // the handler has been left.
            text = ch::errorTextFor(std::current_exception());
        }
        QCOMPARE(text, QStringLiteral("Server unavailable"));
    }
};

QTEST_GUILESS_MAIN(ErrorTextTest)
#include "ErrorTextTest.moc"
