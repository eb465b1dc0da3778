#include "features/b/data/thing_local_repository.h"
