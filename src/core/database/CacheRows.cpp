#include "core/database/CacheRows.h"
