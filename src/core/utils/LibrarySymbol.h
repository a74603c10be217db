#pragma once

#include <QLibrary>

namespace ch {

// Points `target` at the function `name` of a library loaded at run time; false when it lacks it.
template <class F>
bool resolveSymbol(QLibrary& library, F& target, const char* name)
{
    target = reinterpret_cast<F>(library.resolve(name));
    return target != nullptr;
}

} // namespace ch
