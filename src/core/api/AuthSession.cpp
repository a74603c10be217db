/*
 * Holds one process-wide session factory, built on first use so that static initializers elsewhere
 * can already install it.
 */
#include "core/api/AuthSession.h"

namespace ch {
namespace {
AuthSessionFactory& factorySlot()
{
    static AuthSessionFactory factory;
    return factory;
}
} // namespace

void setAuthSessionFactory(AuthSessionFactory factory)
{
    factorySlot() = std::move(factory);
}

const AuthSessionFactory& authSessionFactory()
{
    return factorySlot();
}

} // namespace ch
