#include "core/offline/local_database.h"
