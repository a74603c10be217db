/*
 * Defines the category under which streams log listeners that throw.
 */
#include "core/state/EventStream.h"

Q_LOGGING_CATEGORY(ch::lcEvents, "ch.state.events")
