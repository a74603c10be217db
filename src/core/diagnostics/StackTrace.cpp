/*
 * Turns a failure into text: the call stack, and the type and message of an exception. Both use
 * C++ ABI demangling where its header exists and fall back to the raw names elsewhere. Without
 * execinfo.h the stack trace is empty.
 */
#include "core/diagnostics/StackTrace.h"

#include <QStringList>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define CH_HAVE_CXXABI 1
#endif
#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define CH_HAVE_EXECINFO 1
#endif

namespace ch {
namespace {

QString demangle(const char* name)
{
    if (!name)
        return QStringLiteral("Unknown");
#ifdef CH_HAVE_CXXABI
    int status = 0;
    // The demangler allocates its result with malloc, so free must release it. A name it cannot
    // read comes back unchanged below.
    std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    if (status == 0 && plain)
        return QString::fromUtf8(plain.get());
#endif
    return QString::fromUtf8(name);
}

#ifdef CH_HAVE_EXECINFO
// backtrace_symbols gives "binary(mangled+0x1f) [0x…]"; make the function name readable.
QString readableFrame(const char* symbol)
{
    const QString line = QString::fromUtf8(symbol);
    // The mangled name lies between "(" and the next "+": in "app(_Z3foov+0x1f)" these are at 3
    // and 11, so 7 characters are taken and the result is "app(foo()+0x1f)". A frame without a
    // name keeps its line as it is.
    const qsizetype open = line.indexOf(u'(');
    const qsizetype plus = line.indexOf(u'+', open + 1);
    if (open < 0 || plus <= open + 1)
        return line;
    const QByteArray mangled = line.mid(open + 1, plus - open - 1).toUtf8();
#ifdef CH_HAVE_CXXABI
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status), &std::free);
    if (status == 0 && plain)
        return line.left(open + 1) + QString::fromUtf8(plain.get()) + line.mid(plus);
#endif
    return line;
}
#endif

} // namespace

QString captureStackTrace(int skipFrames)
{
#ifdef CH_HAVE_EXECINFO
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    std::unique_ptr<char*, decltype(&std::free)> symbols(::backtrace_symbols(frames, count), &std::free);
    if (!symbols)
        return {};
    QStringList lines;
    // Frame 0 is this function, so skipFrames 2 starts the output at frame 3. Callers beyond the
    // 64 captured frames are cut off.
    for (int i = 1 + qMax(0, skipFrames); i < count; ++i)
        lines << readableFrame(symbols.get()[i]);
    return lines.join(u'\n');
#else
    Q_UNUSED(skipFrames);
    return {};
#endif
}

QString ExceptionDescription::text() const
{
    return message.isEmpty() ? type : type + QStringLiteral(": ") + message;
}

ExceptionDescription describeException(std::exception_ptr error)
{
    if (!error)
        return {QStringLiteral("Unknown"), QStringLiteral("no exception")};
    try {
        // Rethrowing gives access to the object behind the pointer, and the handlers sort it by
        // type. typeid on the caught reference names the derived type, so a std::runtime_error is
        // not reported as std::exception.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return {demangle(typeid(e).name()), QString::fromUtf8(e.what())};
    } catch (const QString& text) {
        return {QStringLiteral("QString"), text};
    } catch (const char* text) {
        return {QStringLiteral("const char*"), QString::fromUtf8(text)};
    } catch (...) {
#ifdef CH_HAVE_CXXABI
        if (const std::type_info* type = abi::__cxa_current_exception_type())
            return {demangle(type->name()), {}};
#endif
        return {QStringLiteral("Unknown"), {}};
    }
}

} // namespace ch
