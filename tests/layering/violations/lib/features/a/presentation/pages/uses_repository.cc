#include "core/offline/farm_local_repository.h"
